#include "platform/render/Sprite.h"

#include "platform/content/ContentRegistry.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterAsset<Sprite>("Sprite");
static const bool kListRegistered = ContentRegistry::RegisterAsset<SpriteList>("SpriteList");

void SpriteList::Describe(Fields<SpriteList>& f) { f.Field("sprites", &SpriteList::sprites); }

void Sprite::Describe(Fields<Sprite>& f) {
    f.Field("name", &Sprite::name);
    f.Field("file", &Sprite::file);
    f.Field("colour", &Sprite::colour);
    f.Field("size", &Sprite::size);
}

}  // namespace platform
