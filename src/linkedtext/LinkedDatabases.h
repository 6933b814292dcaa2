#pragma once

// The linked databases window without the window: the lines of its list, when an entry may be
// replaced, and the replacement itself, recorded as one undo step.

#include "document/ChartState.h"

#include <QString>

#include <vector>

namespace sylvoran {

class ChartDocument;

// "name (count)".
QString LinkedDatabaseLine(const TDBLink& link);

// A name that, trimmed and lower-cased, ends in ".fdb".
bool IsFamilyFileName(const QString& name);

// "&Replace" may run: the entry's own name is a family file name, and `newName` names an
// existing family file other than the entry's.
bool CanReplaceDatabase(const TDBLink& entry, const QString& newName);

// Points entry `index` at `newName` as the undo step "tree link" (the new name as its
// description). Every text linked to the entry follows, since links hold the entry's index.
// False, changing nothing, when CanReplaceDatabase refuses. The caller marks the chart
// modified.
bool ReplaceDatabase(ChartDocument& document, int index, const QString& newName);

} // namespace sylvoran
