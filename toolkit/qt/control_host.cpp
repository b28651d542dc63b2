#include "toolkit/qt/control_host.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/controls.h"
#include "toolkit/qt/form_window.h"

namespace tk::qt {

int toolkitButton(const QMouseEvent& event) {
  switch (event.button()) {
    case Qt::LeftButton:
      return LeftButton;
    case Qt::RightButton:
      return RightButton;
    case Qt::MiddleButton:
      return MiddleButton;
    default:
      return 0;
  }
}

int toolkitShift(const QMouseEvent& event) {
  const Qt::KeyboardModifiers m = event.modifiers();
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

QPointF pressTwips(QPointF device, qreal dpr, float tpp) {
  // The raster engine draws a pixel when its middle lies inside a rectangle or on its right or
  // bottom edge, not on its left or top edge: a point a hair before the middle falls in the
  // model's half-open rectangle exactly then.
  auto middle = [dpr, tpp](qreal pixel) { return (pixel + 0.5 - 1.0 / 64) / dpr * tpp; };
  return {middle(device.x()), middle(device.y())};
}

QPointF pressTwips(const QMouseEvent& event, qreal dpr, float tpp) {
  const QPointF p = event.position() * dpr;
  return pressTwips(QPointF(std::floor(p.x() + 1.0 / 1024), std::floor(p.y() + 1.0 / 1024)), dpr, tpp);
}

namespace {

template <class T>
void setIfChanged(T& field, const T& value, bool& changed) {
  if (field == value) return;
  field = value;
  changed = true;
}

void syncFont(QWidget& widget, const tk::Font& font) {
  const QFont f = qtFont(font);
  if (widget.font() != f) widget.setFont(f);
}

void syncPalette(QWidget& widget, QPalette::ColorRole backRole, const QColor& back, QPalette::ColorRole foreRole,
                 const QColor& fore) {
  QPalette p = widget.palette();
  if (p.color(backRole) == back && p.color(foreRole) == fore) return;
  p.setColor(backRole, back);
  p.setColor(foreRole, fore);
  widget.setPalette(p);
}

}  // namespace

ControlHost::ControlHost(FormWindow& window, QWidget& surface, Container& container)
    : window_(window), surface_(surface), container_(container) {}

ControlHost::~ControlHost() {
  // The container may be gone already: only the widgets are touched here.
  for (auto& [control, child] : children_) window_.unregisterWidget(child.widget);
}

ControlHost::Child ControlHost::create(Control& control) {
  Child child{control.kind(), nullptr};
  FormWindow* window = &window_;
  Control* c = &control;
  switch (control.kind()) {
    case ControlKind::CommandButton: {
      auto* button = new QPushButton(&surface_);
      // Enter and Esc reach the model through the window; the button only shows which it is.
      button->setAutoDefault(true);
      button->setCursor(Qt::ArrowCursor);
      QObject::connect(button, &QPushButton::clicked, button, [window, c] {
        window->deliverToControl(c, [](Control& b) { static_cast<CommandButton&>(b).click(); });
      });
      child.widget = button;
      break;
    }
    case ControlKind::TextBox: {
      auto* edit = new QLineEdit(&surface_);
      // A box holds text of any length; Qt's default stops at 32767 characters, and a longer
      // text from the model would be cut and set again at every sync.
      edit->setMaxLength(std::numeric_limits<int>::max());
      QObject::connect(edit, &QLineEdit::textEdited, edit, [window, c, edit](const QString& proposed) {
        const int cursor = edit->cursorPosition();
        window->deliverToControl(
            c, [proposed](Control& box) { static_cast<TextBox&>(box).userEdit(proposed.toStdString()); });
        // The filter may have refused or changed the text; keep the cursor where the typing left
        // it, moved by what was taken out.
        const QString kept = edit->text();
        if (kept != proposed)
          edit->setCursorPosition(std::clamp(cursor + int(kept.size()) - int(proposed.size()), 0, int(kept.size())));
      });
      child.widget = edit;
      break;
    }
    case ControlKind::Frame: {
      auto* box = new FrameBox(window_, static_cast<Frame&>(control), &surface_);
      box->setCursor(Qt::ArrowCursor);
      child.widget = box;
      break;
    }
    default:
      break;
  }
  if (child.widget) window_.registerWidget(child.widget, &control);
  return child;
}

void ControlHost::syncChild(Control& control, Child& child, float tpp) {
  QWidget& w = *child.widget;
  switch (control.kind()) {
    case ControlKind::CommandButton: {
      auto& model = static_cast<CommandButton&>(control);
      auto& button = static_cast<QPushButton&>(w);
      const QString caption = QString::fromStdString(model.Caption);
      if (button.text() != caption) button.setText(caption);
      syncFont(button, model.Font);
      if (button.isDefault() != model.Default) button.setDefault(model.Default);
      break;
    }
    case ControlKind::TextBox: {
      auto& model = static_cast<TextBox&>(control);
      auto& edit = static_cast<QLineEdit&>(w);
      const QString text = QString::fromStdString(model.Text());
      if (edit.text() != text) edit.setText(text);
      if (edit.isReadOnly() != model.Locked) edit.setReadOnly(model.Locked);
      const bool framed = model.BorderStyle != BorderStyle::None;
      if (edit.hasFrame() != framed) {
        edit.setFrame(framed);
        // A box without a border shows its text from its top, as a label does: side by side at
        // the same top, their lines of text stand on one baseline.
        edit.setAlignment(framed ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignTop);
        edit.setTextMargins(0, framed ? 0 : -1, 0, 0);  // the box's own margin above the text
      }
      syncFont(edit, model.Font);
      const QPalette& base = surface_.palette();
      syncPalette(edit, QPalette::Base, qtColour(model.BackColor, base), QPalette::Text,
                  qtColour(model.ForeColor, base));
      break;
    }
    case ControlKind::Frame: {
      auto& model = static_cast<Frame&>(control);
      auto& box = static_cast<FrameBox&>(w);
      const QString caption = QString::fromStdString(model.Caption);
      if (box.title() != caption) box.setTitle(caption);
      syncFont(box, model.Font);
      const QPalette& base = surface_.palette();
      syncPalette(box, QPalette::Window, qtColour(model.BackColor, base), QPalette::WindowText,
                  qtColour(model.ForeColor, base));
      box.host().sync(tpp);
      break;
    }
    default:
      break;
  }
  const QRect geometry = pixelRect(control.Left, control.Top, control.Width, control.Height, tpp);
  if (w.geometry() != geometry) w.setGeometry(geometry);
  if (w.isEnabled() != control.Enabled) w.setEnabled(control.Enabled);
  if (w.isVisibleTo(&surface_) != control.Visible) w.setVisible(control.Visible);
}

void ControlHost::sync(float tpp) {
  // Only what the model marked changed is brought up again, unless the scale or the colours
  // the system colours come from changed.
  const qint64 paletteKey = surface_.palette().cacheKey();
  const bool full = !synced_ || tpp != twipsPerPixel_ || paletteKey != paletteKey_;
  if (!full && !container_.dirty()) return;
  synced_ = true;
  twipsPerPixel_ = tpp;
  paletteKey_ = paletteKey;
  const auto& windowed = container_.windowedControls();

  // Widgets of controls that are gone go with them.
  for (auto it = children_.begin(); it != children_.end();) {
    const bool present = std::find(windowed.begin(), windowed.end(), it->first) != windowed.end();
    if (present && it->first->kind() == it->second.kind) {
      ++it;
      continue;
    }
    window_.unregisterWidget(it->second.widget);
    it->second.widget->hide();
    it->second.widget->deleteLater();
    it = children_.erase(it);
  }

  for (Control* control : windowed) {
    bool changed = full || control->dirty() ||
                   (control->kind() == ControlKind::Frame && static_cast<Frame*>(control)->Container::dirty());
    control->markClean();
    auto it = children_.find(control);
    if (it == children_.end()) {
      // A control gets its widget when it first shows: the hidden panels cost nothing at start-up.
      if (!control->Visible) continue;
      Child child = create(*control);
      if (!child.widget) continue;
      it = children_.emplace(control, std::move(child)).first;
      changed = true;
    }
    if (changed) syncChild(*control, it->second, tpp);
  }

  // Later in the list is nearer the front.
  if (!std::equal(order_.begin(), order_.end(), windowed.begin(), windowed.end())) {
    for (Control* control : windowed)
      if (auto it = children_.find(control); it != children_.end()) it->second.widget->raise();
    order_.assign(windowed.begin(), windowed.end());
  }

  const QRegion dirty = layer_.sync(container_, tpp, surface_.palette());
  container_.markClean();
  if (!dirty.isEmpty()) surface_.update(dirty);
}

void ControlHost::paint(QPainter& painter, const QRegion& clip) const {
  layer_.paint(painter, clip, surface_.devicePixelRatioF());
}

QWidget* ControlHost::widgetOf(const Control* control) const {
  if (auto it = children_.find(control); it != children_.end()) return it->second.widget;
  for (const auto& [c, child] : children_)
    if (child.kind == ControlKind::Frame)
      if (QWidget* w = static_cast<FrameBox*>(child.widget)->host().widgetOf(control)) return w;
  return nullptr;
}

FrameBox::FrameBox(FormWindow& window, Frame& frame, QWidget* parent)
    : QGroupBox(parent), window_(window), frame_(frame), host_(window, *this, frame) {}

void FrameBox::paintEvent(QPaintEvent* event) {
  // The line runs through the middle of the caption, as a frame's does. Above it only the
  // caption's own strip is the frame's; the rest shows what lies behind, targets too.
  QPainter painter(this);
  const QFontMetrics metrics(font());
  const QRect body(0, metrics.height() / 2, width(), height() - metrics.height() / 2);
  const QColor back = palette().color(QPalette::Window);
  painter.fillRect(body, back);
  // An etched line: its shadow, and its highlight one pixel in.
  const QRect line = body.adjusted(0, 0, -2, -2);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(palette().color(QPalette::Dark), 0));
  painter.drawRect(line);
  painter.setPen(QPen(palette().color(QPalette::Light), 0));
  painter.drawRect(line.translated(1, 1));
  if (!title().isEmpty()) {
    const QRect caption(kCaptionIndent, 0, metrics.horizontalAdvance(title()) + 2, metrics.height());
    painter.fillRect(caption, back);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, title());
  }
  host_.paint(painter, event->region());
}

void FrameBox::mousePressEvent(QMouseEvent* event) {
  // A press on the frame's own surface, not on a button or box in it: the frame routes it.
  event->accept();
  const int button = toolkitButton(*event);
  if (button == 0) return;
  const int shift = toolkitShift(*event);
  const QPointF at = pressTwips(*event, devicePixelRatioF(), window_.twipsPerPixel());
  const float x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
  window_.deliverToControl(&frame_,
                           [button, shift, x, y](Control& f) { static_cast<Frame&>(f).press(button, shift, x, y); });
}

// The second press of a double click is a press like any other.
void FrameBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

}  // namespace tk::qt
