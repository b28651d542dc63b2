#include "toolkit/qt/front_end.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <vector>

#include "toolkit/menu.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/qt_clock.h"
#include "toolkit/qt/qt_services.h"

namespace tk::qt {

namespace {

// A pop-up whose items react to the left button only: the release of the right press that
// opened it, or of an unsteady right click, chooses nothing.
class PopupMenu : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton)
      QMenu::mouseReleaseEvent(event);
    else
      event->accept();
  }
};

// The keys that ask for a window's menu: the Menu key, and Shift+F10 for keyboards without one.
bool isMenuKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
         (key.key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

}  // namespace

FrontEnd::FrontEnd(App& app, QtServices& services, QtClock& clock)
    : onLastFormUnloaded([] { QCoreApplication::quit(); }), app_(app), services_(services), clock_(clock) {
  services_.attach(this);
  clock_.setDelivery([this](const std::function<void()>& tick) { deliver(tick); });
  // Esc and Enter belong to the form wherever the focus is; focus moved by the user is the model's too.
  qApp->installEventFilter(this);
}

FrontEnd::~FrontEnd() {
  qApp->removeEventFilter(this);
  services_.attach(nullptr);
  clock_.setDelivery(nullptr);
  if (menu_) delete menu_;
  for (auto& [form, window] : windows_) {
    window->detach();
    delete window;
  }
}

FormWindow* FrontEnd::window(const Form& form) const {
  auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second;
}

void FrontEnd::runLater(std::function<void()> event) {
  QMetaObject::invokeMethod(
      this, [this, event = std::move(event)] { deliver(event); }, Qt::QueuedConnection);
}

void FrontEnd::deliver(std::function<void()> event) {
  if (busy_ > 0) {
    runLater(std::move(event));
    return;
  }
  ++busy_;
  // The device count taken after the first frame reaches the model before any input does. The
  // window's own events before that frame (placed, sized, activated) must not wait for it.
  if (firstFrameSeen_ && services_.waveOutputsAsked()) services_.answerWaveOutputs();
  event();
  --busy_;
  sync();
}

void FrontEnd::sync() {
  if (syncing_) return;
  ++busy_;

  // A window for each newly loaded form; one about to appear for the first time lets its
  // form lay itself out at the size it gets. That runs the model, which may load more forms.
  for (int round = 0; round < 16; ++round) {
    bool ranModel = false;
    const std::vector<Form*> forms = app_.forms();
    for (Form* form : forms) {
      if (!form->loaded()) continue;
      FormWindow*& window = windows_[form];
      if (!window) {
        window = new FormWindow(*this, *form);
        anyLoaded_ = true;
        if (auto it = onTopWanted_.find(form); it != onTopWanted_.end()) {
          window->setKeepOnTop(it->second);
          onTopWanted_.erase(it);
        }
      }
      if (window->needsFirstLayout()) {
        window->markFirstLayoutDone();
        // The first window asks for its frame before it shows: it appears once, at its size.
        if (insets_.empty()) window->askFrameInsets();
        if (!insets_.empty()) takeFrameInsets(*form, insetsFor(form->BorderStyle));
        if (form->Resize) {
          form->Resize();
          ranModel = true;
        }
      }
    }
    if (!ranModel) break;
  }

  syncing_ = true;
  const auto& loaded = app_.forms();
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (std::find(loaded.begin(), loaded.end(), it->first) != loaded.end()) {
      ++it;
      continue;
    }
    FormWindow* window = it->second;
    window->detach();
    if (QEventLoop* loop = window->modalLoop()) loop->quit();
    window->hide();
    window->deleteLater();
    it = windows_.erase(it);
  }
  for (auto& [form, window] : windows_) window->sync();
  syncing_ = false;
  --busy_;

  if (anyLoaded_ && app_.forms().empty()) {
    anyLoaded_ = false;
    if (onLastFormUnloaded) onLastFormUnloaded();
  }
}

void FrontEnd::keepOnTop(Form& form, bool onTop) {
  if (FormWindow* w = window(form))
    w->setKeepOnTop(onTop);
  else
    onTopWanted_[&form] = onTop;
}

void FrontEnd::setFocus(Control& control) {
  if (FormWindow* w = window(control.form())) w->requestFocus(&control);
}

void FrontEnd::popupMenu(Form& form, Menu& menu) {
  FormWindow* w = window(form);
  if (!w) return;
  if (menu_) menu_->close();
  auto* popup = new PopupMenu(w);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  for (Menu* item : menu.items()) {
    if (!item->Visible) continue;
    if (item->separator()) {
      popup->addSeparator();
      continue;
    }
    QAction* action = popup->addAction(QString::fromStdString(item->Caption));
    // Only a checked item is checkable: an unchecked one shows no empty box beside it.
    action->setCheckable(item->Checked);
    action->setChecked(item->Checked);
    action->setEnabled(item->Enabled);
    QPointer<FormWindow> owner(w);
    connect(action, &QAction::triggered, this, [this, owner, item] {
      // The choice runs once the menu has gone, as an event of its own.
      runLater([owner, item] {
        if (owner && owner->form() && owner->form()->loaded()) item->click();
      });
    });
  }
  menu_ = popup;
  // At the pointer when it is over the window (always so after a press), else, asked for from
  // the keyboard, at the window's top-left corner.
  const QPoint pointer = QCursor::pos();
  const QWidget& client = w->canvas();
  const bool over = client.rect().contains(client.mapFromGlobal(pointer));
  popup->popup(over ? pointer : client.mapToGlobal(QPoint(0, 0)));
}

void FrontEnd::runModal(Form& form) {
  sync();
  QPointer<FormWindow> w = window(form);
  if (!w || !form.loaded()) return;
  QEventLoop loop;
  w->setModalLoop(&loop);
  // Inside the modal window's own loop, its events run as usual.
  const int outerBusy = busy_;
  busy_ = 0;
  loop.exec(QEventLoop::DialogExec);
  busy_ = outerBusy;
  if (w) w->setModalLoop(nullptr);
}

void FrontEnd::framePainted() {
  if (firstFrameSeen_) return;
  firstFrameSeen_ = true;
  if (onFirstFrame) onFirstFrame();
  // The sound module loads in the background only now, so start-up never waits for it; the
  // device count it takes comes as an event of its own.
  services_.startSound();
  QMetaObject::invokeMethod(
      this, [this] { deliver([] {}); }, Qt::QueuedConnection);
}

FrameInsets FrontEnd::insetsFor(WindowBorder border) const {
  if (auto it = insets_.find(border); it != insets_.end()) return it->second;
  return insets_.empty() ? FrameInsets{} : insets_.begin()->second;
}

void FrontEnd::noteInsets(WindowBorder border, FrameInsets insets) { insets_[border] = insets; }

bool FrontEnd::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool keyboardMenu =
      type == QEvent::ContextMenu && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
  if (type != QEvent::KeyPress && type != QEvent::FocusIn && !keyboardMenu) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  FormWindow* w = nullptr;
  for (const auto& [form, window] : windows_)
    if (window == widget->window()) w = window;
  if (!w || !w->form()) return false;
  // The platform follows the Menu key with a context menu of the focused box's own; the key has
  // already asked for the window's menu.
  if (keyboardMenu) return true;

  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isMenuKey(*key)) {
      // Taken before a focused box opens a menu of its own; a held key opens it once.
      if (!key->isAutoRepeat()) w->deliver([](Form& f) { f.keyMenu(); });
      return true;
    }
    const bool escape = key->key() == Qt::Key_Escape;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!escape && !enter) return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Taken before a focused button or box sees it, so Enter clicks once; a held key clicks once.
    if (!key->isAutoRepeat()) {
      if (escape)
        w->deliver([](Form& f) { f.keyEscape(); });
      else
        w->deliver([](Form& f) { f.keyEnter(); });
    }
    return true;
  }

  // The user moved the focus: the control now focused is the form's active control.
  if (!syncing_)
    if (Control* control = w->controlOf(widget); control && w->form()->activeControl() != control)
      w->deliverToControl(control, [](Control& c) { c.setFocus(); });
  return false;
}

}  // namespace tk::qt
