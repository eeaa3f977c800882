#pragma once

namespace aircraft {

void register_jets();

}  // namespace aircraft
