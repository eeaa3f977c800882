#pragma once
#include <string>
#include <string_view>

#include "platform/text/bidi.h"

// For places that need pre-shaped text (drawn by plain engine text, which neither joins
// nor reorders). The right-to-left text component shapes with HarfBuzz instead.
namespace platform::text {

// Logical Persian/Arabic text to joined presentation forms (isolated, initial, medial or
// final by the joining rules; lam-alef as one ligature), still in logical order. Harakat
// are transparent to joining; ZWNJ breaks it, ZWJ and tatweel join. Other code points pass
// through unchanged.
std::u32string to_presentation_forms(std::u32string_view logical);

// Logical text to the order a left-to-right drawer needs: runs of right-to-left letters are
// reversed and their brackets mirrored, while digit runs and Latin words keep their order.
// Each line ('\n') is ordered on its own.
std::u32string reverse_for_ltr(std::u32string_view logical, Direction base = Direction::RightToLeft);

}  // namespace platform::text
