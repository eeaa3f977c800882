/*
 * Makes the claim flag a described field; the class has no behaviour of its own.
 */
#include "missiles/HasSelected.h"

namespace missiles {

void HasSelected::describe(engine::Describe<HasSelected>& d) { d.field("IsSelect", &HasSelected::IsSelect); }

}  // namespace missiles
