/*
 * Supplies the out-of-line default body of ISafeObject's virtual destructor.
 */
#include "trading/infrastructure/safe_object.h"

namespace kestro {

ISafeObject::~ISafeObject() = default;

} // namespace kestro
