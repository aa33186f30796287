#pragma once
#include <string>
#include <vector>

#include "core/essentials/Utils.h"
#include "gameplay/level/Slot.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/log/Log.h"

class Customer;
class Assistant;

// The reception desk's behaviour, written over its occupant types so that the desk needs
// nothing of the characters but a customer's `deskSlot`. The game uses it as FrontDesk.
//
// Customer place i and assistant place i face each other across the desk: an assistant sent to
// the customer at place i stands at assistant place i.
template <class TCustomer, class TAssistant>
class BasicFrontDesk : public platform::Component {
public:
    std::vector<Slot<TCustomer>> customerSlots;
    std::vector<Slot<TAssistant>> assistantSlots;

    // The places are the desk's own children: the first child holds one transform per customer
    // place, the second one per assistant place, in matching order.
    void OnCreate() override {
        if (!AddPlaces(0, customerSlots)) return;
        AddPlaces(1, assistantSlots);
    }

    // Hands an arriving customer a random free place. Called every frame until it succeeds, so
    // the scratch list is reused rather than rebuilt.
    bool GetAvailableCustomerSlotIndex(TCustomer* customer) {
        _availableSlots.clear();
        for (int i = 0; i < static_cast<int>(customerSlots.size()); ++i)
            if (!customerSlots[static_cast<std::size_t>(i)].IsOccupied()) _availableSlots.push_back(i);
        if (_availableSlots.empty()) return false;

        const int index = Utils::GetRandomItem(_availableSlots);
        customerSlots[static_cast<std::size_t>(index)].Occupy(customer);
        customer->deskSlot = index;
        return true;
    }

private:
    template <class T>
    bool AddPlaces(int child, std::vector<Slot<T>>& slots) {
        const platform::Node& desk = node();
        if (desk.ChildCount() <= child) {
            platform::Log::Error("Front desk \"" + desk.Name() + "\" has no child " + std::to_string(child) +
                                 " with its " + (child == 0 ? "customer" : "assistant") + " places");
            return false;
        }
        platform::Node* root = desk.Child(child);
        for (int i = 0; i < root->ChildCount(); ++i) slots.emplace_back(&root->Child(i)->transform());
        return true;
    }

    std::vector<int> _availableSlots;
};

class FrontDesk final : public BasicFrontDesk<Customer, Assistant> {
public:
    static void Describe(platform::Fields<FrontDesk>& f);
};
