/*
 * Defines the abstract grid model's destructor out of line.
 */
#include "family/RecordGridModel.h"

namespace sylvoran {

RecordGridModel::~RecordGridModel() = default;

} // namespace sylvoran
