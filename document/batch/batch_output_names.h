// The names under which the multi-file batch and the modulation batch save
// their paintings. The dialogs call the builders with their current settings
// to show the names; the batch steps call the settings variants, which read
// the stored "Batch" settings at every call.
//
// Every name stays inside the chosen output folder and never names a file
// that exists already (the input among them): a taken name gets "_2", "_3",
// ... before its extension. A setting that would break either rule (no
// output folder, a prefix holding "/", a sub-folder that climbs out) gives
// an empty result and a "title\nbody" message.
#pragma once

#include <string>

#include "platform/core/profile.h"

namespace wyl {

enum BatchFormat { kBatchJpeg = 0, kBatchPng = 1, kBatchTiff = 2 };  // any other: JPEG
enum BatchFolderMode { kBatchInputFolder = 0, kBatchOneFolder = 1, kBatchSubFolder = 2 };

inline constexpr const char* kBatchSection = "Batch";

// ".png" for format 1, ".tif" for 2, ".jpg" for any other.
std::string BatchExtension(int format);
// folder + "/" + name + ext, with "_wyl" before the extension when that is
// the input itself, and "_2", "_3", ... when that file is there already.
// Empty with *error when the name is too long or every number is taken.
std::string FreeBatchOutputPath(const std::string& folder, const std::string& name, const std::string& ext,
                                const std::string& input, std::string* error = nullptr);
// The path itself when nothing is there, else the first free numbered one.
std::string FreeBatchOutputPath(const std::string& path, std::string* error = nullptr);

// folderMode 0: the input's own folder (an empty prefix and suffix then
// give the suffix "_pr"); 1: `path`; 2: the sub-folder `path` of the input's
// folder, created when missing (the input's folder when it cannot be made).
std::string MakeBatchOutputName(const std::string& input, int format, int folderMode,
                                const std::string& prefix, const std::string& suffix,
                                const std::string& path, std::string* error = nullptr);
// With "Format", "OutputType", "Prefix", "Suffix" and "Path" of "Batch".
std::string MakeBatchOutputNameFromSettings(const std::string& input, std::string* error = nullptr,
                                            const Profile& profile = Profile::App());

// prefix + input title + "_" + template title + suffix + "_%03d" of the
// value, spaces made "_" and the characters # % ; / \ " ' > < . ? : , & * @
// | [ ] = (and control characters) removed; in `folder`, which is not made.
std::string MakeModulationOutputName(const std::string& input, const std::string& templatePath,
                                     int format, const std::string& prefix,
                                     const std::string& suffix, const std::string& folder,
                                     int value, std::string* error = nullptr);
// With "Format", "Prefix", "Suffix" and "TempOut" of "Batch".
std::string MakeModulationOutputNameFromSettings(const std::string& input,
                                                 const std::string& templatePath, int value,
                                                 std::string* error = nullptr,
                                                 const Profile& profile = Profile::App());

}  // namespace wyl
