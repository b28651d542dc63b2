/*
 * Turns the model's fonts, colours and twips into GDI values and draws a container's windowless
 * controls. sync() reads the controls into PaintedControl records in pixels, matches them by id
 * with the records of the sync before and returns the rectangles to repaint. paint() draws from
 * those records alone, so a change in the model shows after the next sync() and a repaint. reach()
 * ties the two together: sync() reports it as dirty and paint() tests it against the clip, so it
 * has to cover whatever paint() draws.
 */
#include "toolkit/win32/painting.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "toolkit/controls.h"
#include "toolkit/pixels.h"
#include "toolkit/win32/pictures.h"
#include "toolkit/win32/text.h"

namespace tk::win32 {

// The cache owns the handles, so callers must not delete them. The dpi is part of the key because
// the same font has another pixel height on another monitor.
HFONT fontOf(const tk::Font& font, UINT dpi) {
  static std::map<std::tuple<std::string, float, bool, bool, bool, UINT>, HFONT> fonts;
  const auto key = std::make_tuple(font.name, font.size, font.bold, font.italic, font.underline, dpi);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  const std::wstring face = font.name == "MS Sans Serif" ? L"Microsoft Sans Serif" : wide(font.name);
  // A point is 1/72 inch, and a negative height asks GDI for the character height without internal
  // leading: 8 points at 96 dpi give 10.67, so -11; at 144 dpi they give -16.
  const int height = -static_cast<int>(std::lround(font.size * static_cast<float>(dpi) / 72.0f));
  HFONT f = ::CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, font.underline, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, face.c_str());
  fonts.emplace(key, f);
  return f;
}

// System colours are looked up at the moment of the call. A snapshot holds the result, so a
// changed Windows colour reaches the screen through the next sync(), where the stored values
// differ.
COLORREF colourOf(const tk::Colour& colour) {
  switch (colour.system) {
    case SystemColour::None:
      return RGB(colour.r, colour.g, colour.b);
    case SystemColour::ButtonFace:
      return ::GetSysColor(COLOR_BTNFACE);
    case SystemColour::ButtonText:
      return ::GetSysColor(COLOR_BTNTEXT);
    case SystemColour::WindowText:
      return ::GetSysColor(COLOR_WINDOWTEXT);
    case SystemColour::WindowBackground:
      return ::GetSysColor(COLOR_WINDOW);
    case SystemColour::Shadow3D:
      return ::GetSysColor(COLOR_3DSHADOW);
    case SystemColour::Highlight3D:
      return ::GetSysColor(COLOR_3DHILIGHT);
  }
  return 0;
}

// One rule with the toolkit's presses: a control takes the presses on the pixels it is drawn on.
int pixels(float twips, float tpp) { return toPixels(twips, tpp); }

// The right and bottom edges are the rounded position plus the rounded size, so a control keeps
// its pixel size wherever it stands.
RECT pixelRect(float left, float top, float width, float height, float tpp) {
  const int x = pixels(left, tpp), y = pixels(top, tpp);
  return {x, y, x + pixels(width, tpp), y + pixels(height, tpp)};
}

namespace {

bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// An empty rectangle adds nothing, whatever its coordinates; if both are empty, b comes back as it
// is.
RECT unite(const RECT& a, const RECT& b) {
  if (::IsRectEmpty(&a)) return b;
  if (::IsRectEmpty(&b)) return a;
  RECT r;
  ::UnionRect(&r, &a, &b);
  return r;
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
  ::SetDCBrushColor(dc, colour);
  ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

// A missing picture shows as a crossed box, so it is seen and not mistaken for a hole in the game.
void drawPlaceholder(HDC dc, const RECT& r) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(200, 0, 200));
  HGDIOBJ old = ::SelectObject(dc, pen);
  // Rectangle() fills its inside with the current brush; the null brush leaves the background
  // visible between the lines.
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  ::MoveToEx(dc, r.left, r.top, nullptr);
  ::LineTo(dc, r.right - 1, r.bottom - 1);
  ::MoveToEx(dc, r.right - 1, r.top, nullptr);
  ::LineTo(dc, r.left, r.bottom - 1);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

// Measures on the screen's DC, as sync() has no DC of its own. The font must be selected first, or
// the width would be that of the DC's default font.
int textWidth(const std::wstring& text, const tk::Font& font, UINT dpi) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, fontOf(font, dpi));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return size.cx;
}

}  // namespace

// The bounds of all that paint() may touch, which can be more than rect: an unstretched picture
// keeps its natural size, and a long word runs past its label.
RECT PaintedControl::reach() const {
  switch (kind) {
    case ControlKind::Image:
      return stretch ? rect : unite(rect, RECT{rect.left, rect.top, rect.left + natural, rect.top + natural});
    case ControlKind::Line: {
      // The padding covers a slanted pen's width on both sides and the end pixel that straight
      // lines include. A line of width 1 from (10,20) to (50,20) gives 8 to 52 across and 18 to 22
      // down.
      const int pad = lineWidth + 1;
      return {std::min(p1.x, p2.x) - pad, std::min(p1.y, p2.y) - pad, std::max(p1.x, p2.x) + pad,
              std::max(p1.y, p2.y) + pad};
    }
    case ControlKind::Label:
      return ::IsRectEmpty(&textRect) ? rect : unite(rect, textRect);
    default:
      return rect;
  }
}

// Decides whether sync() repaints a control. A new field that paint() uses must be compared here
// too, or its changes stay off the screen.
bool PaintedControl::operator==(const PaintedControl& o) const {
  return id == o.id && kind == o.kind && sameRect(rect, o.rect) && picture == o.picture && stretch == o.stretch &&
         caption == o.caption && alignment == o.alignment && fore == o.fore && back == o.back && edge == o.edge &&
         opaque == o.opaque && border == o.border && font == o.font && sameRect(textRect, o.textRect) &&
         p1.x == o.p1.x && p1.y == o.p1.y && p2.x == o.p2.x && p2.y == o.p2.y && lineWidth == o.lineWidth &&
         natural == o.natural;
}

// Builds the new snapshot first, then compares it with controls_, and replaces controls_ last,
// since the old reaches are needed to repaint the places that controls have left.
std::vector<RECT> WindowlessLayer::sync(const Container& container, float tpp, UINT dpi) {
  std::vector<PaintedControl> next;
  next.reserve(container.windowlessControls().size());
  for (const Control* c : container.windowlessControls()) {
    // A hidden control is left out of the snapshot, so hiding one counts as its going and dirties
    // the area it covered.
    if (!c->Visible) continue;
    PaintedControl p;
    p.id = c;
    p.kind = c->kind();
    p.rect = pixelRect(c->Left, c->Top, c->Width, c->Height, tpp);
    switch (c->kind()) {
      case ControlKind::Image: {
        const auto& image = static_cast<const Image&>(*c);
        if (image.Picture->empty()) continue;  // a cover: it takes presses and shows nothing
        p.picture = image.Picture->source;
        p.stretch = image.Stretch;
        p.natural = scaled(32, dpi);
        break;
      }
      case ControlKind::Label: {
        const auto& label = static_cast<const Label&>(*c);
        p.caption = wide(label.Caption.get());
        p.alignment = label.Alignment;
        p.fore = colourOf(label.ForeColor);
        p.opaque = label.BackStyle == BackStyle::Opaque;
        // The background is recorded just for opaque labels; on a see-through one, a change of
        // BackColor makes no difference and causes no repaint.
        if (p.opaque) p.back = colourOf(label.BackColor);
        p.border = label.BorderStyle == BorderStyle::FixedSingle;
        if (p.border) p.edge = ::GetSysColor(COLOR_3DSHADOW);
        p.font = label.Font;
        // Word breaking cannot help a single word that is too wide, and the clip in paint() would
        // cut it. Such a label gets a wider textRect; with a space, a fill or a border the text
        // stays within rect.
        if (!p.opaque && !p.border && !p.caption.empty() && p.caption.find(L' ') == std::wstring::npos) {
          const int extra = textWidth(p.caption, p.font, dpi) - (p.rect.right - p.rect.left);
          if (extra > 0) {
            p.textRect = p.rect;
            if (p.alignment == Alignment::Right) {
              p.textRect.left -= extra;
            } else if (p.alignment == Alignment::Center) {
              // The odd pixel goes to the right: with 7 extra, the left edge moves 3 and the right
              // edge 4.
              p.textRect.left -= extra / 2;
              p.textRect.right += extra - extra / 2;
            } else {
              p.textRect.right += extra;
            }
          }
        }
        break;
      }
      case ControlKind::Line: {
        const auto& line = static_cast<const Line&>(*c);
        // A line's look lies in its two end points; clearing rect keeps its Left, Top, Width and
        // Height out of the comparison.
        p.rect = {};
        p.p1 = {pixels(line.X1, tpp), pixels(line.Y1, tpp)};
        p.p2 = {pixels(line.X2, tpp), pixels(line.Y2, tpp)};
        p.lineWidth = std::max(1, scaled(line.BorderWidth, dpi));
        p.fore = colourOf(line.BorderColor);
        break;
      }
      default:
        continue;
    }
    next.push_back(std::move(p));
  }

  // A pixel looks different only where a control covering it came, went or changed, or where
  // two controls covering it swapped their order.
  std::vector<RECT> dirty;
  // Maps each old id to its place in the old order. Matched entries are erased below, so what
  // remains at the end are the controls that went away. The ids are compared as addresses and not
  // followed.
  std::unordered_map<const void*, std::size_t> before;
  for (std::size_t i = 0; i < controls_.size(); ++i) before.emplace(controls_[i].id, i);
  std::vector<std::pair<std::size_t, std::size_t>> kept;
  for (std::size_t i = 0; i < next.size(); ++i) {
    auto it = before.find(next[i].id);
    if (it == before.end()) {
      dirty.push_back(next[i].reach());
      continue;
    }
    const PaintedControl& old = controls_[it->second];
    if (!(old == next[i])) {
      dirty.push_back(old.reach());
      dirty.push_back(next[i].reach());
    }
    kept.emplace_back(it->second, i);
    before.erase(it);
  }
  for (const auto& [id, i] : before) dirty.push_back(controls_[i].reach());
  // The new places in kept already rise, so it is sorted just when the old places rise too, that
  // is, when no two kept controls changed order. From A, B, C to C, A, B it holds (2,0), (0,1),
  // (1,2), and the swapped pairs are C with A and C with B.
  if (!std::is_sorted(kept.begin(), kept.end()))
    for (std::size_t a = 0; a < kept.size(); ++a)
      for (std::size_t b = a + 1; b < kept.size(); ++b)
        if (kept[a].first > kept[b].first) {
          RECT r;
          const RECT ra = controls_[kept[a].first].reach(), rb = controls_[kept[b].first].reach();
          // Swapping order shows only where the two overlap, so the overlap is repainted, here at
          // the old positions and below at the new ones.
          if (::IntersectRect(&r, &ra, &rb)) dirty.push_back(r);
          const RECT na = next[kept[a].second].reach(), nb = next[kept[b].second].reach();
          if (::IntersectRect(&r, &na, &nb)) dirty.push_back(r);
        }
  controls_ = std::move(next);
  return dirty;
}

// Draws in snapshot order, so later controls cover earlier ones. The dpi should be the one given
// to sync(), because textRect was measured with that font size.
void WindowlessLayer::paint(HDC dc, const RECT& clip, UINT dpi) const {
  ::SetBkMode(dc, TRANSPARENT);
  for (const PaintedControl& p : controls_) {
    RECT hit;
    const RECT reach = p.reach();
    if (!::IntersectRect(&hit, &reach, &clip)) continue;
    switch (p.kind) {
      case ControlKind::Image: {
        const RECT target =
            p.stretch ? p.rect : RECT{p.rect.left, p.rect.top, p.rect.left + p.natural, p.rect.top + p.natural};
        if (!drawPicture(dc, p.picture, target)) drawPlaceholder(dc, target);
        break;
      }
      case ControlKind::Label: {
        // A label without area draws nothing, even if its word was given a textRect.
        if (::IsRectEmpty(&p.rect)) break;
        RECT text = ::IsRectEmpty(&p.textRect) ? p.rect : p.textRect;
        // The saved state takes in the clip region, font and colours, so one RestoreDC() undoes
        // them all and the next control is not clipped to this label.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, text.left, text.top, text.right, text.bottom);
        if (p.opaque) fill(dc, p.rect, p.back);
        if (p.border) {
          ::SetDCBrushColor(dc, p.edge);
          ::FrameRect(dc, &p.rect, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
          ::InflateRect(&text, -2, -1);
        }
        // Without DT_NOPREFIX an ampersand in the caption would vanish and underline the next
        // letter.
        UINT flags = DT_TOP | DT_WORDBREAK | DT_NOPREFIX;
        flags |= p.alignment == Alignment::Right ? DT_RIGHT : p.alignment == Alignment::Center ? DT_CENTER : DT_LEFT;
        ::SelectObject(dc, fontOf(p.font, dpi));
        ::SetTextColor(dc, p.fore);
        ::DrawTextW(dc, p.caption.c_str(), static_cast<int>(p.caption.size()), &text, flags);
        ::RestoreDC(dc, saved);
        break;
      }
      case ControlKind::Line: {
        // Straight lines fill whole pixel rows or columns, the width going down or right.
        if (p.p1.y == p.p2.y) {
          // FillRect leaves out the right and bottom edges, hence the + 1 for the end pixel:
          // (10,20) to (50,20) at width 2 fills columns 10 to 50 and rows 20 and 21.
          fill(dc, {std::min(p.p1.x, p.p2.x), p.p1.y, std::max(p.p1.x, p.p2.x) + 1, p.p1.y + p.lineWidth}, p.fore);
        } else if (p.p1.x == p.p2.x) {
          fill(dc, {p.p1.x, std::min(p.p1.y, p.p2.y), p.p1.x + p.lineWidth, std::max(p.p1.y, p.p2.y) + 1}, p.fore);
        } else {
          // GDI centres a wide pen on the line, so a slanted line spreads to both sides, unlike
          // the straight ones above.
          HPEN pen = ::CreatePen(PS_SOLID, p.lineWidth, p.fore);
          HGDIOBJ old = ::SelectObject(dc, pen);
          ::MoveToEx(dc, p.p1.x, p.p1.y, nullptr);
          ::LineTo(dc, p.p2.x, p.p2.y);
          ::SelectObject(dc, old);
          ::DeleteObject(pen);
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace tk::win32
