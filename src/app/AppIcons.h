#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace sylvoran {

class CommandActions;

// An icon from the desktop's icon theme by its freedesktop name, or our own picture of that
// name in the data folder's "icons" when the theme has none (a desktop without a theme).
QIcon ThemeIcon(const QString& name, const QString& dataFolder);

// Gives the commands' items and buttons and the View menu's items their icons; the button
// bars show icons only.
void ApplyIcons(QWidget* window, CommandActions& actions, const QString& dataFolder);

} // namespace sylvoran
