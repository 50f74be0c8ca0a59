// Template export for another painting application: the colour and alpha
// maps as JPEG files, the brush angles, and an XML property list of the
// template's main settings, all beside the chosen name.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "templates/make_zef_model.h"

namespace wyl {

// The property list text (UTF-8, one element a line, each ending in a line
// feed), keys in ascending order. `fileColor` and `fileMask` name the two
// map files without folder and extension. Characters XML reserves in the
// description are escaped so that the list stays well-formed.
std::string BuildExportPlist(const CMakeZefModel& m, const std::string& description, const std::string& fileColor,
                             const std::string& fileMask);

struct TemplateExport {
  std::filesystem::path colourMap, alphaMap;  // the internal map copies read from the container
  std::filesystem::path brushAngles;          // empty when the template has none
};

// Writes base_c.jpg, base_m.jpg, base.br7 (when there are brush angles) and
// base.plist, base being `chosen` without its extension. Nothing happens
// (false) without both internal maps; when base_c.jpg exists `replace` is
// asked ("File Exist\nThe files exist, replace?") and anything but true ends
// without writing. Failed copies are passed over; false (with *error) only
// when the property list cannot be written.
bool ExportTemplate(const CMakeZefModel& m, const std::string& description, const TemplateExport& files,
                    const std::filesystem::path& chosen, const std::function<bool(const std::string&)>& replace,
                    std::string* error = nullptr);

}  // namespace wyl
