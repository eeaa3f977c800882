/*
 * Plays several clips on one object tree and blends them into its properties. add_layer binds the
 * curves of a clip to channels, and curves that drive the same property of the same object meet in
 * one channel. An update advances the playing layers, sums their curves into the channels from the
 * highest priority down, writes the results and last sends the events crossed on the way. play and
 * cross_fade act within one priority and sample at once, so the pose changes before the next
 * update.
 */
#include "engine/animation/mixer.h"

#include <algorithm>
#include <cmath>
#include <concepts>

#include "engine/describe.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/world.h"

namespace engine {
namespace {

// Typed access to a float field through its description (FieldInfo::float_at); where the
// description offers none, fields cannot be animated.
template <class Info>
float* float_field(const Info& field, Component& c) {
    if constexpr (requires { { field.float_at(c) } -> std::same_as<float*>; }) return field.float_at(c);
    else return nullptr;
}

// Relies on x, y and z being neighbours in Property: PositionZ minus PositionX is 2.
int axis(Property p, Property x) { return static_cast<int>(p) - static_cast<int>(x); }

bool is_rotation(Property p) { return p >= Property::RotationX && p <= Property::RotationZ; }

void warn_unbound(const AnimationClip& clip, const Curve& curve, const SceneObject& root, const std::string& why) {
    const std::string what = "animation \"" + clip.name + "\" on \"" + root.name() + "\": curve at \"" +
                             curve.path + "\" " + why + "; it is skipped";
    log_once(what, LogLevel::Warning, what);
}

// Stopped and rewound.
void halt(ClipMixer::Layer& l) {
    l.playing = l.finished = false;
    l.weight = l.target_weight = 0;
    l.time = 0;
    l.at_start = true;
}

}  // namespace

size_t ClipMixer::add_layer(const AnimationClip& clip, WrapMode wrap, SceneObject& root) {
    root_ = Ref<SceneObject>(&root);
    Layer l;
    l.clip = &clip;
    l.wrap = wrap;
    // Curve i of this layer finds its channel at bindings_[first_binding + i], so even a curve
    // that fails to bind takes an entry, -1. After a first clip with 3 curves, the second layer
    // starts at 3.
    l.first_binding = static_cast<uint32_t>(bindings_.size());
    for (const Curve& c : clip.curves) bindings_.push_back(bind(c, root, clip));
    layers_.push_back(l);
    // Room for every layer's events crossed in one update, taken here rather than in play.
    size_t events = 0;
    for (const Layer& each : layers_) events += each.clip->events.size();
    pending_.reserve(events);
    sort_by_priority();
    return layers_.size() - 1;
}

int32_t ClipMixer::bind(const Curve& curve, SceneObject& root, const AnimationClip& clip) {
    SceneObject* target = curve.path.empty() ? &root : root.transform().find(curve.path);
    if (!target) {
        warn_unbound(clip, curve, root, "names no object");
        return -1;
    }
    Channel ch;
    ch.property = curve.property;
    ch.target = Ref<SceneObject>(target);
    if (curve.property == Property::Field) {
        Component* comp = target->get_component(*curve.component);
        if (!comp) {
            warn_unbound(clip, curve, root, "has no " + curve.component->name);
            return -1;
        }
        ch.component = Ref<Component>(comp);
        // Points into the component, so apply checks the component reference before using it.
        ch.field = float_field(*curve.field, *comp);
        if (!ch.field) {
            warn_unbound(clip, curve, root, "drives " + curve.component->name + "." + curve.field->name + ", not a float");
            return -1;
        }
    }
    // Clips of one owner that drive the same property share its channel, so they blend.
    for (size_t i = 0; i < channels_.size(); ++i) {
        const Channel& o = channels_[i];
        if (o.property == ch.property && o.target == ch.target && o.field == ch.field) return static_cast<int32_t>(i);
    }
    // The three angles of an object are written together, so its rotation channels share one
    // RotationTarget. An index is kept because it stays good when rotations_ grows.
    if (is_rotation(curve.property)) {
        auto it = std::find_if(rotations_.begin(), rotations_.end(),
                               [&](const RotationTarget& r) { return r.target == ch.target; });
        if (it == rotations_.end()) it = rotations_.insert(rotations_.end(), RotationTarget{ch.target});
        ch.rotation = static_cast<uint32_t>(it - rotations_.begin());
    }
    channels_.push_back(ch);
    return static_cast<int32_t>(channels_.size() - 1);
}

bool ClipMixer::any_playing() const {
    return std::any_of(layers_.begin(), layers_.end(), [](const Layer& l) { return l.playing; });
}

void ClipMixer::set_priority(size_t i, int priority) {
    layers_[i].priority = priority;
    sort_by_priority();
}

void ClipMixer::sort_by_priority() {
    // Highest priority first, equal ones in the order they were added: priorities 0, 5, 0 give 1,
    // 0, 2. layers_ itself is not reordered, so indexes held by callers remain good.
    order_.resize(layers_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [this](size_t a, size_t b) { return layers_[a].priority > layers_[b].priority; });
}

void ClipMixer::play(size_t i, bool restart) {
    for (size_t j = 0; j < layers_.size(); ++j)
        if (j != i && layers_[j].priority == layers_[i].priority) halt(layers_[j]);
    Layer& l = layers_[i];
    // A once clip that ran out is no longer playing, so it starts over here even without restart;
    // one still playing keeps its time.
    if (!l.playing || restart) {
        l.time = 0;
        l.at_start = true;
    }
    l.playing = true;
    l.finished = false;
    l.weight = l.target_weight = 1;
    sample();
}

void ClipMixer::cross_fade(size_t i, float seconds, bool restart) {
    // Written so that zero, negative and NaN lengths go to play, which also keeps the division
    // below away from zero.
    if (!(seconds > 1e-4f)) return play(i, restart);
    // Weight per second: a fade of 0.25 s gives 4, so a step of 0.05 s moves the weight by 0.2.
    const float rate = 1.0f / seconds;
    for (size_t j = 0; j < layers_.size(); ++j) {
        if (j == i || !layers_[j].playing || layers_[j].priority != layers_[i].priority) continue;
        layers_[j].target_weight = 0;
        layers_[j].fade_rate = rate;
    }
    Layer& l = layers_[i];
    if (!l.playing || restart) {
        l.time = 0;
        l.at_start = true;
    }
    l.playing = true;
    l.finished = false;
    l.target_weight = 1;
    l.fade_rate = rate;
    sample();
}

void ClipMixer::stop(size_t i) { halt(layers_[i]); }

void ClipMixer::rewind(size_t i) {
    layers_[i].time = 0;
    layers_[i].at_start = true;
}

void ClipMixer::update(float dt) {
    pending_.clear();
    bool any = false;
    for (Layer& l : layers_) {
        if (!l.playing) continue;
        advance(l, dt);
        any = true;
    }
    if (!any) return;
    sample();
    // Must follow sample, which skips layers that are not playing: ending them sooner would lose
    // their final values.
    for (Layer& l : layers_) {
        if (!l.finished) continue;
        l.finished = false;
        l.playing = false;  // a once clip keeps the values of its end
    }
    // Comes last, so that a receiver that starts a clip is not undone by the loop above.
    send_events();
}

void ClipMixer::advance(Layer& l, float dt) {
    l.weight = move_towards(l.weight, l.target_weight, l.fade_rate * dt);
    // Both must be 0, since a layer about to fade in can also start from weight 0.
    if (l.weight <= 0 && l.target_weight <= 0) return halt(l);  // faded out
    const double d = static_cast<double>(dt) * l.speed;
    // A step of no length leaves at_start as it is, so the first real step after a rewind still
    // counts as the start.
    if (d == 0) return;
    const double from = l.time, to = from + d;
    // The end is passed unwrapped, such as 0.9 + 0.2 = 1.1 in a loop of length 1, so the span past
    // the end is not lost. Only the stored time is wrapped.
    l.clip->crossed_events(l.wrap, from, to, l.at_start, pending_);
    l.at_start = false;
    l.time = l.clip->wrap_playback(to, l.wrap);
    if (l.wrap == WrapMode::Once) l.finished = d > 0 ? to >= l.clip->length : to <= 0;
}

void ClipMixer::sample() {
    for (Channel& c : channels_) {
        c.sum = c.weight = 0;
        c.remaining = 1;
    }
    for (size_t first = 0; first < order_.size();) {
        size_t end = first + 1;
        while (end < order_.size() && layers_[order_[end]].priority == layers_[order_[first]].priority) ++end;
        blend_group(first, end);
        first = end;
    }
    for (Channel& c : channels_)
        if (c.weight > 0) apply(c);
    for (RotationTarget& r : rotations_) {
        if (!r.touched) continue;
        r.touched = false;
        if (SceneObject* o = r.target.get()) {
            o->transform().set_local_euler_angles(r.euler);
            // Read back from the transform, so that the comparison in apply notices rotations set
            // from elsewhere.
            r.written = o->transform().local_rotation();
        }
    }
}

// The clips of one priority (order_[first, end)): their weighted mean, taking their share
// (their summed weight, at most all) of what the higher priorities left of each property.
void ClipMixer::blend_group(size_t first, size_t end) {
    bool any = false;
    for (size_t k = first; k < end; ++k) {
        const Layer& l = layers_[order_[k]];
        if (!l.playing || !(l.weight > 0)) continue;
        if (!any)
            for (Channel& c : channels_) c.group_sum = c.group_weight = 0;
        any = true;
        const float t = l.clip->local_time(l.time, l.wrap);
        const size_t n = l.clip->curves.size();
        for (size_t i = 0; i < n; ++i) {
            const int32_t ch = bindings_[l.first_binding + i];
            if (ch < 0) continue;
            Channel& c = channels_[static_cast<size_t>(ch)];
            c.group_sum += l.weight * l.clip->curves[i].sample(t);
            c.group_weight += l.weight;
        }
    }
    if (!any) return;
    for (Channel& c : channels_) {
        // Skips properties this group does not drive, which would divide by 0, and those already
        // fully claimed.
        if (!(c.group_weight > 0) || !(c.remaining > 0)) continue;
        // Take a layer of weight 0.25 and value 10 above one of weight 1 and value 2: the first
        // adds 2.5 and leaves 0.75, the second adds 0.75 * 2 = 1.5, giving 4 at weight 1.
        const float share = std::min(c.group_weight, 1.0f) * c.remaining;
        c.sum += share * (c.group_sum / c.group_weight);
        c.weight += share;
        c.remaining -= share;
    }
}

void ClipMixer::apply(Channel& c) {
    SceneObject* o = c.target.get();
    if (!o) return;  // removed since binding
    // Below full weight the value leans towards what the property holds now.
    const auto blend = [&c](float now) { return c.weight >= 1 ? c.sum / c.weight : now * (1 - c.weight) + c.sum; };
    Transform& tr = o->transform();
    switch (c.property) {
        case Property::PositionX:
        case Property::PositionY:
        case Property::PositionZ:
        case Property::ScaleX:
        case Property::ScaleY:
        case Property::ScaleZ: {
            const bool position = c.property <= Property::PositionZ;
            Vec3 v = position ? tr.local_position() : tr.local_scale();
            const int a = axis(c.property, position ? Property::PositionX : Property::ScaleX);
            v[a] = blend(v[a]);
            position ? tr.set_local_position(v) : tr.set_local_scale(v);
            break;
        }
        case Property::RotationX:
        case Property::RotationY:
        case Property::RotationZ: {
            RotationTarget& r = rotations_[c.rotation];
            // Angles are read again only if something else turned the object, because a rotation
            // converted back may come out as different angles for the same pose. Once one axis is
            // blended, touched keeps the next axis from overwriting it.
            if (!r.touched && tr.local_rotation() != r.written) r.euler = tr.local_euler_angles();
            r.touched = true;
            const int a = axis(c.property, Property::RotationX);
            r.euler[a] = blend(r.euler[a]);
            break;
        }
        case Property::Active: {
            // Weighed as 0 or 1 and cut at one half: an off key at weight 0.25 on an active object
            // gives 0.75, so the object stays on.
            const bool on = blend(o->active_self() ? 1.0f : 0.0f) >= 0.5f;
            if (on != o->active_self()) o->set_active(on);
            break;
        }
        case Property::Field:
            if (c.component.get()) *c.field = blend(*c.field);
            break;
    }
}

void ClipMixer::send_events() {
    // Goes by index, because a receiver that adds a layer may make pending_ reallocate.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Fetched anew for each event, as an earlier one may also remove the object; the remaining
        // events are then dropped.
        SceneObject* root = root_.get();
        if (!root || !root->active_in_hierarchy()) return;  // an earlier event may switch it off
        root->world().send_message(*root, pending_[i]->op, pending_[i]->arg);
    }
}

}  // namespace engine
