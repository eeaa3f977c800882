#include "controls/TouchInputNew.h"

namespace controls {

void TouchInputNew::on_start() { fit_ring(); }

// A ring of another size than filterSize would be read past its end; a new size starts
// the average afresh.
void TouchInputNew::fit_ring() {
    const size_t n = static_cast<size_t>(ring_size());
    if (pointbuffer.size() == n && ctr >= 0 && static_cast<size_t>(ctr) < n) return;
    pointbuffer.assign(n, engine::Vec2(0));
    ctr = 0;
    sumpoint = engine::Vec2(0);
}

void TouchInputNew::add_sample(engine::Vec2 sample) {
    fit_ring();
    const int n = ring_size();
    newest = sample;
    pointbuffer[static_cast<size_t>(ctr)] = newest;
    ctr = ctr + 1 > n - 1 ? 0 : ctr + 1;
    oldest = pointbuffer[static_cast<size_t>(ctr)];
    // The sample leaving is the one written n - 1 frames ago: the sum holds the newest
    // n - 1 samples and is divided by n, as the game has always tuned its speeds for.
    sumpoint = sumpoint + newest - oldest;
    const float size = static_cast<float>(n);
    ave_h = sumpoint.x / size;
    ave_v = sumpoint.y / size;
    ave_point = sumpoint / size;
}

void TouchInputNew::on_frame() {
    if (read_touch()) {
        add_sample(Correct_touch);
        take_step({ave_h, ave_v});
    }
    transform().rotate({0, h, 0});
    transform().rotate({-v, 0, 0});
}

void TouchInputNew::describe(engine::Describe<TouchInputNew>& d) {
    using T = TouchInputNew;
    describe_drag(d);
    d.field("filterSize", &T::filterSize)
        .field("pointbuffer", &T::pointbuffer)
        .field("ctr", &T::ctr)
        .field("sumpoint", &T::sumpoint)
        .field("newest", &T::newest)
        .field("oldest", &T::oldest)
        .field("ave_v", &T::ave_v)
        .field("ave_h", &T::ave_h)
        .field("ave_point", &T::ave_point);
}

}  // namespace controls
