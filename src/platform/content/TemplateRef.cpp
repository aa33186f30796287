/*
 * Makes node trees from a template reference by asking its library.
 */
#include "platform/content/TemplateRef.h"

#include "platform/content/ContentLibrary.h"

namespace platform {

std::unique_ptr<Node> TemplateRef::Clone() const {
    if (!Valid()) return nullptr;
    return _library->Clone(_id);
}

}  // namespace platform
