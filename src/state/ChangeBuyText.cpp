/*
 * Turns a press on one stock offer into the state of the buy button. The number in the offer's own
 * label becomes the units, and the number in its "price" child becomes the cost; both are written
 * into the BuyByCoin that a later buy press uses.
 */
#include "state/ChangeBuyText.h"

#include <string>

#include "engine/world.h"
#include "platform/RtlText.h"
#include "platform/parse_int.h"
#include "state/BuyByCoin.h"
#include "state/widgets.h"

namespace state {
namespace {

void paint(engine::SceneObject* button, engine::Color image, engine::Color text) {
    ui::set_image_color(button, image);
    if (platform::RtlText* t = ui::text_in_children(button)) t->color = text;
}

}  // namespace

void ChangeBuyText::buttonText() {
    platform::RtlText* own = ui::text_in_children(&object());
    const std::string offer = own ? own->text() : std::string();
    engine::SceneObject* buy = buyButton.get();
    // Logical order: the text layer shapes and orders it for display.
    if (platform::RtlText* label = ui::text_in_children(buy)) label->set_text("خرید " + offer);

    // The whole row is painted first and this button after it, so the pick stands out even when it
    // carries the "Btn" tag itself.
    if (engine::SceneObject* parent = transform().parent())
        for (engine::SceneObject* sibling : parent->transform().children())
            if (sibling->compare_tag("Btn")) paint(sibling, Grey, Green);
    paint(&object(), Green, Black);

    // An offer reading "50" with a price of "300" sets HowMany to 50 and payment to 300.
    if (auto* buyer = buy ? buy->get_component<BuyByCoin>() : nullptr) {
        platform::RtlText* price_text = ui::text_in_children(transform().find("price"));
        auto price = price_text ? platform::first_int_in(price_text->text()) : std::nullopt;
        // An offer whose price cannot be read sells nothing rather than giving units away.
        buyer->HowMany = price ? platform::first_int_in(offer).value_or(0) : 0;
        buyer->payment = price.value_or(0);
    }
}

void ChangeBuyText::describe(engine::Describe<ChangeBuyText>& d) {
    d.field("buyButton", &ChangeBuyText::buyButton).op("buttonText", &ChangeBuyText::buttonText);
}

}  // namespace state
