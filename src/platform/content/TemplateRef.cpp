#include "platform/content/TemplateRef.h"

#include "platform/content/ContentLibrary.h"

namespace platform {

std::unique_ptr<GameObject> TemplateRef::Instantiate() const {
    if (!Valid()) return nullptr;
    return _library->Instantiate(_id);
}

}  // namespace platform
