/*
 * Stores one value per key, even when the value replaced had another type.
 */
#include "kit/storage/DataObject.h"

#include <utility>

namespace Corvid {

void DataObject::SetObject(const std::string& key, std::any value) { dict.insert_or_assign(key, std::move(value)); }

} // namespace Corvid
