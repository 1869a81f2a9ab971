#pragma once
// ".xbin" bytes from an XML skeletal atlas; the stored image path is the XML's own.
#include <string>
#include <vector>

namespace respack {

// False with `error` set when the XML is not an atlas or a value does not fit the
// binary fields.
bool convertAtlasXml(const std::string& xml, std::vector<unsigned char>& out, std::string& error);

}  // namespace respack
