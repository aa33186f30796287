#pragma once
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

// The character templates the factory knows. The value is also the template's index in
// PoolManager::poolModels once they are sorted.
enum class TemplateType { Customer = 0, Assistant = 1, Doctor = 2 };

// One authored template of the factory.
struct PoolModel {
    platform::TemplateRef template_;  // authored as "template"
    TemplateType templateType = TemplateType::Customer;

    static void Describe(platform::Fields<PoolModel>& f);
};

// The one character factory of the game scene. Characters are made as children of the factory
// rather than of the location, so destroying a location leaves them to the factory's reset.
class PoolManager : public platform::Component {
public:
    static platform::Ref<PoolManager> instance;

    std::vector<PoolModel> poolModels;

    void OnCreate() override;

    // A fresh copy of the type's template under the factory, at the template's local placement;
    // none (with an error line) when the type has no template.
    platform::Transform* Spawn(TemplateType type);
    // Destroys the object whether or not the factory made it.
    void RemoveCharacter(platform::Node* object);
    // Destroys every character made since the factory started that still exists.
    void OnReset();

    static void Describe(platform::Fields<PoolManager>& f);
    static void ResetStatics();

private:
    std::vector<platform::Ref<platform::Node>> _spawnedItems;
};
