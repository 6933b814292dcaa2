/*
 * Routes help requests from anywhere in the program to one opener that is set at run time. A
 * window's topic is stored as a dynamic property, and HelpTopicOf walks up the parent chain to
 * find the nearest one. Help buttons and F1 both resolve the topic this way when they are pressed,
 * so a window that later changes its topic is followed.
 */
#include "messages/ui/HelpRequest.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QWidget>

namespace sylvoran {

namespace {

constexpr const char* kTopicProperty = "sylvoranHelpTopic";

// A function-local static that stays empty until SetHelpOpener, so OpenHelp does nothing before
// then.
std::function<void(int)>& Opener() {
  static std::function<void(int)> opener;
  return opener;
}

class HelpKeyFilter : public QObject {
public:
  // Parented to the application object, so the filter lives as long as the application does.
  explicit HelpKeyFilter(int fallback) : QObject(qApp), fallback_(fallback) {}

protected:
  // Only F1 presses sent to widgets are handled. Returning true consumes the key, so no widget
  // sees F1 itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
        !watched->isWidgetType()) {
      return false;
    }
    // The window that has the key is the one in front; a modal dialog always is.
    QWidget* front = QApplication::activeModalWidget();
    if (!front) {
      front = static_cast<QWidget*>(watched)->window();
    }
    const int topic = HelpTopicOf(front);
    // HelpTopicOf returns -1 when no window in the chain has a topic, so 0 (the contents) is still
    // a valid topic.
    OpenHelp(topic >= 0 ? topic : fallback_);
    return true;
  }

private:
  int fallback_;
};

} // namespace

void SetHelpOpener(std::function<void(int topic)> opener) {
  Opener() = std::move(opener);
}

void OpenHelp(int topic) {
  if (Opener()) {
    Opener()(topic);
  }
}

void SetHelpTopic(QWidget* window, int topic) {
  window->setProperty(kTopicProperty, topic);
}

int HelpTopicOf(const QWidget* window) {
  for (const QWidget* w = window; w; w = w->parentWidget()) {
    const QVariant v = w->property(kTopicProperty);
    if (v.isValid()) {
      return v.toInt();
    }
  }
  return -1;
}

void ConnectHelpButton(QDialogButtonBox* box, int topic) {
  SetHelpTopic(box->window(), topic);
  QObject::connect(box, &QDialogButtonBox::helpRequested, box,
                   [box] { OpenHelp(HelpTopicOf(box->window())); });
}

void InstallHelpKey(int fallbackTopic) {
  // Only the first call installs a filter; later calls, and their fallback topics, have no effect.
  static HelpKeyFilter* filter = nullptr;
  if (!filter) {
    filter = new HelpKeyFilter(fallbackTopic);
    qApp->installEventFilter(filter);
  }
}

} // namespace sylvoran
