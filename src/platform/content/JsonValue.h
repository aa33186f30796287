#pragma once

// The parsed JSON the content readers work on, declared without the parser's header so that
// the many headers describing fields stay light; only the readers' own .cpp files include it.
namespace simdjson::dom {
class element;
}

namespace platform {
using JsonValue = simdjson::dom::element;
}
