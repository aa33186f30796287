#include "platform/render/Sprite.h"

#include "platform/content/ContentRegistry.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterAsset<Sprite>("Sprite");

void Sprite::Describe(Fields<Sprite>& f) {
    f.Field("name", &Sprite::name);
    f.Field("file", &Sprite::file);
    f.Field("colour", &Sprite::colour);
    f.Field("size", &Sprite::size);
}

}  // namespace platform
