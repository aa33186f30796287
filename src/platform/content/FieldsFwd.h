#pragma once

namespace platform {

// The field list of a described type. A header only declares its type's
//   static void Describe(platform::Fields<T>& f);
// and the .cpp that defines it includes platform/content/Fields.h, so that the many files
// using a component or an asset do not pay for the readers and the game object tree.
template <class T>
class Fields;

}  // namespace platform
