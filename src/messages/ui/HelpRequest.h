#pragma once

#include <functional>

class QDialogButtonBox;
class QWidget;

namespace sylvoran {

// Opening the help at a topic from any window. The program sets the opener once (the help
// window); every "&Help" button, F1 and the message box's help button go through OpenHelp().

void SetHelpOpener(std::function<void(int topic)> opener);
// Opens the help at `topic` (0: the contents); does nothing before an opener is set.
void OpenHelp(int topic);

// The help topic of a window: what F1 opens while it is in front. A window whose topic
// changes (a window of pages) calls this again.
void SetHelpTopic(QWidget* window, int topic);
// The topic of `window`, or of the nearest window it belongs to that has one; -1 for none.
int HelpTopicOf(const QWidget* window);

// Connects the help button of `box` to OpenHelp(topic) and makes `topic` the window's topic.
void ConnectHelpButton(QDialogButtonBox* box, int topic);

// F1 anywhere in the program opens the help at the topic of the window in front (the active
// modal dialog first), or `fallbackTopic` when that window has none.
void InstallHelpKey(int fallbackTopic);

} // namespace sylvoran
