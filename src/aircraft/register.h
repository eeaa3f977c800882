#pragma once

namespace aircraft {

void register_components();
void register_helicopters();  // register_helicopters.cpp

}  // namespace aircraft
