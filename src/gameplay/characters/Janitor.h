#pragma once
#include <vector>

#include "gameplay/characters/BaseCharacter.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Object.h"

class Trash;

// The bought cleaner: looks for litter every second, walks to one spot at a time and collects
// it as a tap would; walks back onto its parent (its home) when there is nothing to do.
class Janitor : public BaseCharacter {
public:
    std::vector<platform::Ref<Trash>> trashList;
    platform::Ref<Trash> _cleaningTrash;

    void StartSearching();
    void FindNewTrash();
    void OnArrived();
    // Authoring fill: every litter spot under the janitor's grandparent.
    void SetRefs();

    void OnCreate() override;

    static void Describe(platform::Fields<Janitor>& f);

private:
    void Collect();
};
