// The names under which the template batch saves its paintings, and the two
// small template companions it reads for them: the name stored in a numbered
// variation file and the description in a template's ".meta" file.
//
// As with the other batch names, a result stays inside the output folder and
// never names a file that exists already (the input among them): a taken
// name gets "_2", "_3", ... before its extension.
#pragma once

#include <string>

#include "platform/core/profile.h"
#include "templates/template_files.h"  // GetVariationNumber

namespace wyl {

// The name stored in a variation file (magic 898989, then the name); the
// entry is found through the template overlay. Empty when the file is
// missing, foreign or damaged.
std::string ReadTemplateVariationName(const std::string& entry);
// The same for a file given by its full path.
std::string ReadVariationNameFromFile(const std::string& path);

// The description at the start of a template's ".meta" file (the template's
// path with its extension replaced); empty when missing or damaged.
std::string ReadTemplateMetaText(const std::string& templatePath);

// nameType 0 (verbose): input title + "_" + template title + "_" + the
// variation's name made file-safe, trailing "_" removed; 1: the entry as it
// is. Then prefix + name + extension in `folder`. Empty with *error when the
// name or the folder is not usable.
std::string BuildTemplateBatchOutputName(const std::string& input, const std::string& entry, int format,
                                         int nameType, const std::string& prefix, const std::string& folder,
                                         std::string* error = nullptr,
                                         const std::string& variationName = std::string(),
                                         bool variationNameGiven = false);
// With "Format", "TempOut", "Prefix" and "NameType" of "Batch".
std::string MakeTemplateBatchOutputName(const std::string& input, const std::string& entry,
                                        std::string* error = nullptr, const Profile& profile = Profile::App());

}  // namespace wyl
