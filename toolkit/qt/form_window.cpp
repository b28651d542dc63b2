#include "toolkit/qt/form_window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>

#include "toolkit/controls.h"
#include "toolkit/pixels.h"
#include "toolkit/qt/control_host.h"
#include "toolkit/qt/frame_extents.h"
#include "toolkit/qt/front_end.h"
#include "toolkit/qt/painting.h"
#include "toolkit/services.h"

namespace tk::qt {

WindowState toolkitState(Qt::WindowStates states) {
  if (states & Qt::WindowMinimized) return WindowState::Minimized;
  if (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowState::Maximized;
  return WindowState::Normal;
}

namespace {

// The picture's name without its extension: "icon.svg" has the renderings "icon-16.png" and so on.
QString stem(const QString& source) {
  const int dot = source.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? source : source.left(dot);
}

QIcon iconOf(const std::string& source) {
  const QString src = QString::fromStdString(source);
  // The renderings made for each size, drawn for them; the vector picture only where there are
  // none, since loading it (the SVG icon engine, a rendering per size) costs start-up time.
  QIcon icon;
  for (int size : {16, 32}) {
    const QString png = QStringLiteral(":/%1-%2.png").arg(stem(src)).arg(size);
    // A pixmap, not a file: an icon made from a file looks for an icon engine plug-in first.
    if (const QImage image = readPng(png); !image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  if (icon.isNull()) icon = QIcon(QStringLiteral(":/") + src);
  return icon;
}

QCursor customCursor(const std::string& source, int hotX, int hotY, qreal dpr) {
  const QString src = QString::fromStdString(source);
  const int device = qRound(kNaturalPictureSize * dpr);
  QPixmap pixmap;
  const QString png = QStringLiteral(":/%1-%2.png").arg(stem(src)).arg(device);
  if (const QImage image = readPng(png); !image.isNull()) {
    pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(dpr);
  } else
    pixmap = picturePixmap(src, QSize(kNaturalPictureSize, kNaturalPictureSize), dpr);
  if (pixmap.isNull()) return QCursor(Qt::CrossCursor);
  // X11 takes the hot spot in the picture's own pixels: at a higher ratio it must scale with
  // it, or the shot lands off the crosshair.
  const qreal hotScale = QGuiApplication::platformName() == QLatin1String("xcb") ? dpr : 1.0;
  return QCursor(pixmap, qRound(hotX * hotScale), qRound(hotY * hotScale));
}

bool holdsIn(const Container& container, const Control* control) {
  for (const Control* c : container.windowedControls()) {
    if (c == control) return true;
    if (c->kind() == ControlKind::Frame && holdsIn(static_cast<const Frame&>(*c), control)) return true;
  }
  return std::find(container.windowlessControls().begin(), container.windowlessControls().end(), control) !=
         container.windowlessControls().end();
}

}  // namespace

Canvas::Canvas(FormWindow& window) : QWidget(&window), window_(window) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the form's back colour fills it all
  setFocusPolicy(Qt::NoFocus);
}

Canvas::~Canvas() = default;

void Canvas::setHost(std::unique_ptr<ControlHost> host) { host_ = std::move(host); }

void Canvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const Form* form = window_.form();
  const QColor back = form ? qtColour(form->BackColor, palette()) : palette().color(QPalette::Button);
  for (const QRect& r : event->region()) painter.fillRect(r, back);
  host_->paint(painter, event->region());
  painter.end();
  window_.framePainted();
}

void Canvas::mousePressEvent(QMouseEvent* event) { window_.pressed(*event); }

// Every press is a shot: the second press of a double click too.
void Canvas::mouseDoubleClickEvent(QMouseEvent* event) { window_.pressed(*event); }

FormWindow::FormWindow(FrontEnd& frontEnd, Form& form)
    : QWidget(nullptr, Qt::Window), frontEnd_(frontEnd), form_(&form) {
  setAttribute(Qt::WA_QuitOnClose, false);  // the front end quits once no form is loaded
  canvas_ = new Canvas(*this);
  canvas_->setHost(std::make_unique<ControlHost>(*this, *canvas_, form));
  canvas_->setGeometry(rect());
  applyFlags();
}

FormWindow::~FormWindow() {
  // The controls' widgets unregister themselves while the registry still exists.
  delete canvas_;
  canvas_ = nullptr;
}

void FormWindow::detach() {
  form_ = nullptr;
  focused_ = nullptr;
}

float FormWindow::twipsPerPixel() const { return frontEnd_.app().services().twipsPerPixelX(); }

QWidget* FormWindow::widgetOf(const Control* control) const {
  return control ? canvas_->host().widgetOf(control) : nullptr;
}

bool FormWindow::holds(const Control* control) const { return form_ && holdsIn(*form_, control); }

void FormWindow::deliver(std::function<void(Form&)> event) {
  QPointer<FormWindow> self(this);
  frontEnd_.deliver([self, event = std::move(event)] {
    if (self && self->form_ && self->form_->loaded()) event(*self->form_);
  });
}

void FormWindow::deliverToControl(Control* control, std::function<void(Control&)> event) {
  QPointer<FormWindow> self(this);
  frontEnd_.deliver([self, control, event = std::move(event)] {
    // A control unloaded before its event came has nothing to take it.
    if (self && self->form_ && self->form_->loaded() && self->holds(control)) event(*control);
  });
}

bool FormWindow::needsFirstLayout() const { return form_ && !firstLayoutDone_ && form_->Visible(); }

void FormWindow::applyFlags() {
  const bool fixed = form_ && form_->BorderStyle == WindowBorder::FixedDialog;
  Qt::WindowFlags flags = fixed ? Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint : Qt::Window;
  if (onTop_) flags |= Qt::WindowStaysOnTopHint;
  if (windowFlags() == flags) return;
  // New flags hide the window; it comes back where it was.
  const bool visible = isVisible();
  const QRect geometry = this->geometry();
  setWindowFlags(flags);
  if (visible) {
    if (toolkitState(windowState()) == WindowState::Normal) setGeometry(geometry);
    show();
  }
}

void FormWindow::setKeepOnTop(bool onTop) {
  if (onTop == onTop_) return;
  onTop_ = onTop;
  QWindow* native = windowHandle();
  if (!native || !native->handle()) {
    applyFlags();  // no native window yet: it is created with the flag
    return;
  }
  // Only the stacking changes, on the same native window (on X11 its _NET_WM_STATE_ABOVE, set
  // through the window manager): new flags on the widget would make a new window, which blinks
  // and, where the platform places windows itself, opens somewhere else. A platform that cannot
  // keep a window above the others leaves its stacking as it was.
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
  overrideWindowFlags(flags);
  native->setFlags(flags);
}

void FormWindow::requestFocus(Control*) { focusRequested_ = true; }

void FormWindow::framePainted() {
  const bool first = !painted_;
  painted_ = true;
  // What waits for the first frame is queued before the icon, so it comes right after the frame.
  frontEnd_.framePainted();
  // The icon waits for the first frame (decoding it is start-up time no one sees); a queued
  // sync gives it to the window straight after.
  if (first)
    QMetaObject::invokeMethod(
        this, [this] { sync(); }, Qt::QueuedConnection);
}

void FormWindow::sync() {
  if (!form_) return;
  Form& f = *form_;
  const float tpp = twipsPerPixel();

  const QString caption = QString::fromStdString(f.Caption);
  if (caption != caption_) {
    caption_ = caption;
    setWindowTitle(caption);
  }
  const QString iconSource = QString::fromStdString(f.Icon.source);
  if (painted_ && iconSource != iconSource_) {
    iconSource_ = iconSource;
    setWindowIcon(f.Icon.empty() ? QIcon() : iconOf(f.Icon.source));
  }
  if (!isVisible()) {
    // Modality can only be set while the window is hidden.
    const Qt::WindowModality modality = f.modal() ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality) setWindowModality(modality);
  }
  if (!(f.BackColor == background_)) {
    background_ = f.BackColor;
    canvas_->update();
  }

  canvas_->host().sync(tpp);
  if (isEnabled() != f.Enabled()) setEnabled(f.Enabled());
  syncCursor();
  syncPlacement(tpp);

  Control* active = f.activeControl();
  if (active != focused_ || focusRequested_) {
    focusRequested_ = false;
    focused_ = active;
    if (QWidget* w = widgetOf(active); w && w->isVisibleTo(this) && w->isEnabled() && !w->hasFocus()) {
      w->setFocus(Qt::OtherFocusReason);
      // A box the program gives the focus has all its text selected, as one tabbed into: typing
      // replaces the name, Enter keeps it.
      if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
    }
  }
}

void FormWindow::syncCursor() {
  const Form& f = *form_;
  const qreal dpr = devicePixelRatioF();
  const bool same =
      f.MousePointer == pointer_ && (f.MousePointer != MousePointer::Custom ||
                                     (f.MouseIcon.source == pointerPicture_ && f.MouseIconHotX == pointerHotX_ &&
                                      f.MouseIconHotY == pointerHotY_ && dpr == pointerDpr_));
  if (same) return;
  pointer_ = f.MousePointer;
  pointerPicture_ = f.MouseIcon.source;
  pointerHotX_ = f.MouseIconHotX;
  pointerHotY_ = f.MouseIconHotY;
  pointerDpr_ = dpr;
  QCursor cursor(Qt::ArrowCursor);
  if (f.MousePointer == MousePointer::Hourglass) cursor = QCursor(Qt::WaitCursor);
  if (f.MousePointer == MousePointer::Custom)
    cursor = f.MouseIcon.empty() ? QCursor(Qt::ArrowCursor)
                                 : customCursor(f.MouseIcon.source, f.MouseIconHotX, f.MouseIconHotY, dpr);
  canvas_->setCursor(cursor);
  setCursor(cursor);
}

void FormWindow::syncPlacement(float tpp) {
  const Form& f = *form_;
  // Only what the model changed itself goes to the window; what the window reported is known.
  // A window not shown yet takes the normal placement whatever state it opens in: it is the
  // one it restores to.
  const bool firstShow = !isVisible() && !shown_;
  const Rect model = firstShow ? f.normalPlacement() : Rect{f.Left(), f.Top(), f.Width(), f.Height()};
  if (((f.WindowState() == WindowState::Normal && knownState_ == WindowState::Normal) || firstShow) &&
      !(model == known_)) {
    known_ = model;
    const FrameInsets in = f.frameInsets();
    const QSize client(std::max(1, toPixels(model.width - in.left - in.right, tpp)),
                       std::max(1, toPixels(model.height - in.top - in.bottom, tpp)));
    pushedClient_ = client;
    if (f.BorderStyle == WindowBorder::FixedDialog)
      setFixedSize(client);
    else
      resize(client);
    // The outer corner. A window not yet shown is placed by its client area's corner, which
    // lies inside the frame the window manager told of beforehand.
    const bool placedByClient = !isVisible() && framedBeforeShown_;
    move(toPixels(model.left + (placedByClient ? in.left : 0), tpp),
         toPixels(model.top + (placedByClient ? in.top : 0), tpp));
  }

  if (!f.Visible()) {
    if (isVisible()) hide();
    return;
  }
  const WindowState want = f.WindowState();
  if (isVisible() && want == knownState_) return;
  knownState_ = want;
  shown_ = true;
  switch (want) {
    case WindowState::Minimized:
      showMinimized();
      break;
    case WindowState::Maximized:
      showMaximized();
      break;
    case WindowState::Normal:
      showNormal();
      break;
  }
}

void FormWindow::pressed(QMouseEvent& event) {
  const int button = toolkitButton(event);
  if (button == 0) return;
  const int shift = toolkitShift(event);
  const qreal dpr = canvas_->devicePixelRatioF();
  // The canvas fills the window, so the window's native point is the canvas's.
  const std::optional<QPointF> device = frontEnd_.nativePresses().take(winId(), event.position(), dpr);
  const QPointF at = device ? pressTwips(*device, dpr, twipsPerPixel()) : pressTwips(event, dpr, twipsPerPixel());
  const float x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
  deliver([button, shift, x, y](Form& f) { f.press(button, shift, x, y); });
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  canvas_->setGeometry(rect());
  placementChanged();
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  placementChanged();
}

void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  if (form_ && form_->BorderStyle == WindowBorder::FixedDialog && (windowState() & Qt::WindowMinimized)) {
    // A dialog has no minimise box, yet a window manager may minimise it all the same: left so,
    // a modal one would keep its owner waiting behind a window no one sees. It comes back at once.
    QMetaObject::invokeMethod(
        this,
        [this] {
          setWindowState(windowState() & ~Qt::WindowMinimized);
          show();
          raise();
          activateWindow();
        },
        Qt::QueuedConnection);
    return;
  }
  placementChanged();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // The model decides: the window goes once its form has been unloaded.
  event->ignore();
  deliver([](Form& f) { f.platformCloseRequest(); });
}

bool FormWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) deliver([](Form& f) { f.platformActivated(); });
  return QWidget::event(event);
}

void FormWindow::placementChanged() {
  // Reported once the event is over: a window being shown gets its first move and resize
  // before it counts as visible.
  if (!form_ || placementQueued_) return;
  placementQueued_ = true;
  deliver([this](Form&) {
    placementQueued_ = false;
    reportPlacement();
  });
}

void FormWindow::askFrameInsets() {
  // Only a window that opens normal needs its frame beforehand; asking makes the native window
  // early, and one made so no longer opens minimised.
  if (!form_ || isVisible() || form_->WindowState() != WindowState::Normal) return;
  const std::optional<QMargins> frame = requestFrameExtents(*this);
  if (!frame) return;
  framedBeforeShown_ = true;
  const float twips = twipsPerPixel() / static_cast<float>(devicePixelRatioF());
  frontEnd_.noteInsets(form_->BorderStyle, FrameInsets{float(frame->left()) * twips, float(frame->top()) * twips,
                                                       float(frame->right()) * twips, float(frame->bottom()) * twips});
}

void FormWindow::reportPlacement() {
  // A hidden window is placed by the front end itself; the model knows where it is.
  if (!isVisible()) return;
  Form& f = *form_;
  const float tpp = twipsPerPixel();
  const QRect outer = frameGeometry(), inner = geometry();
  const FrameInsets insets{float(inner.left() - outer.left()) * tpp, float(inner.top() - outer.top()) * tpp,
                           float(outer.right() - inner.right()) * tpp, float(outer.bottom() - inner.bottom()) * tpp};
  const FrameInsets before = f.frameInsets();
  const bool noFrame = outer == inner;
  // Just mapped, before the window manager has framed it: the insets taken from the windows
  // before stand until the real frame is known; a window that is never framed keeps none.
  if (noFrame && !framed_ && (before.left != 0 || before.top != 0 || before.right != 0 || before.bottom != 0)) return;
  framed_ = framed_ || !noFrame;
  const bool newFrame = insets.left != before.left || insets.top != before.top || insets.right != before.right ||
                        insets.bottom != before.bottom;
  frontEnd_.noteInsets(f.BorderStyle, insets);
  const WindowState state = toolkitState(windowState());
  // A Wayland compositor never tells a window where it is (what Qt reports is the client-side
  // frame's offset): the position stays the model's, the one from the file.
  static const bool positionKnown = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  const float left = positionKnown ? float(outer.x()) * tpp : f.normalPlacement().left;
  const float top = positionKnown ? float(outer.y()) * tpp : f.normalPlacement().top;
  const bool settled = state == WindowState::Normal && knownState_ == WindowState::Normal && known_.width > 0;

  // A fixed dialog keeps its client area: the model's outer size takes the frame on, and the
  // window goes back to where the model placed it.
  if (newFrame && settled && f.BorderStyle == WindowBorder::FixedDialog) {
    takeFrameInsets(f, insets);
    known_ = Rect{-1, -1, -1, -1};  // pushed again, with the new frame, at the end of this event
    return;
  }
  f.setFrameInsets(insets);

  // A window that opened maximised or minimised, seen normal for the first time, goes to the
  // normal placement the model holds. The window manager brings back the client area it was
  // first given, which knew no frame: once it is back (the state changes before the size),
  // the model's outer placement stands and is pushed again with the frame now known.
  if (state == WindowState::Normal && !normalSeen_ && knownState_ != WindowState::Normal) {
    restoring_ = true;
    knownState_ = WindowState::Normal;
    known_ = f.normalPlacement();
    f.platformState(state, f.normalPlacement());
  }
  if (state == WindowState::Normal) normalSeen_ = true;
  if (restoring_ && state == WindowState::Normal) {
    if (inner.size() != pushedClient_ && inner.size() == sizeNotNormal_) return;
    restoring_ = false;
    known_ = Rect{-1, -1, -1, -1};  // pushed at the end of this event
    if (f.Resize) f.Resize();       // the client area takes the frame's room
    return;
  }
  if (state != WindowState::Normal) sizeNotNormal_ = inner.size();

  // The window manager framed the window (or changed its frame) around the client area the
  // model asked for. The model's outer size stands: the client area gives way to the frame.
  if (newFrame && settled && inner.size() == pushedClient_) {
    const Rect kept{left, top, known_.width, known_.height};
    known_ = Rect{-1, -1, -1, -1};  // pushed again, with the new frame, at the end of this event
    f.platformPlacement(kept);
    if (f.Resize) f.Resize();  // the client area changed even though the outer size did not
    return;
  }

  const Rect r{left, top, float(outer.width()) * tpp, float(outer.height()) * tpp};
  if (state == WindowState::Normal) known_ = r;
  if (state != knownState_) {
    knownState_ = state;
    f.platformState(state, r);
  } else {
    f.platformPlacement(r);
  }
}

void takeFrameInsets(Form& form, FrameInsets insets) {
  const FrameInsets was = form.frameInsets();
  form.setFrameInsets(insets);
  if (form.BorderStyle != WindowBorder::FixedDialog || form.WindowState() != WindowState::Normal) return;
  const float dw = (insets.left + insets.right) - (was.left + was.right);
  const float dh = (insets.top + insets.bottom) - (was.top + was.bottom);
  if (dw == 0 && dh == 0) return;
  // Evenly around the middle, so a dialog centred on its owner stays centred.
  const Rect at = form.normalPlacement();
  form.platformPlacement({at.left - dw / 2, at.top - dh / 2, at.width + dw, at.height + dh});
}

}  // namespace tk::qt
