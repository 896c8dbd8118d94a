// The alias store and the folders the program starts from.
#include "data/aliases.h"

#include <cstdlib>
#include <filesystem>

#include "common/text_helpers.h"
#include "data/database.h"
#include "data/ini_file.h"

namespace orv {
namespace fs = std::filesystem;
namespace {

// An unset variable gives an empty string. Callers treat empty and unset alike.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Falls back to the temporary folder when the home variable is empty or unset.
std::string homeFolder() {
#ifdef _WIN32
  const std::string home = env("USERPROFILE");
#else
  const std::string home = env("HOME");
#endif
  return home.empty() ? fs::temp_directory_path().string() : home;
}

// path's operator/ inserts the platform's separator between the two parts.
std::string join(const std::string& a, const std::string& b) { return (fs::path(a) / b).string(); }

}  // namespace

std::string installRoot() {
  // A non-empty ORVAN_HOME wins on every platform.
  if (const std::string v = env("ORVAN_HOME"); !v.empty()) return v;
#ifdef _WIN32
  return "C:\\ORVAN.WIN";
#else
  return join(join(homeFolder(), ".local/share"), "ORVAN.WIN");
#endif
}

std::string configFolder() {
  if (const std::string v = env("ORVDEMIRBAS_CONFIG"); !v.empty()) return v;
#ifdef _WIN32
  const std::string base = env("APPDATA").empty() ? homeFolder() : env("APPDATA");
#else
  const std::string base = env("XDG_CONFIG_HOME").empty() ? join(homeFolder(), ".config") : env("XDG_CONFIG_HOME");
#endif
  return join(base, "OrvDemirbas");
}

std::string defaultAliasFile() { return join(configFolder(), kAliasFileName); }

// Normalises the root so that different spellings of one folder hash to the same store. For
// example, "data/" and "./data" resolve to the same canonical path. A server address only loses
// trailing slashes, keeping a lone "/". When weakly_canonical fails, absolute is tried instead.
std::string rootAliasFile(const std::string& configFolder, const std::string& rootFolder) {
  std::string key = rootFolder;
  if (db::isServerAddress(rootFolder)) {  // an address, not a path below the current folder
    while (key.size() > 1 && key.back() == '/') key.pop_back();
  } else {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(rootFolder, ec);
    if (ec) canonical = fs::absolute(rootFolder, ec);
    key = canonical.generic_string();
  }
  return join(join(configFolder, "roots"), stableHash(key) + ".ini");
}

std::vector<AliasDefault> standardAliases(const std::string& home) {
  const std::string demirbas = join(home, "Demirbas");
  return {
      {kRootAlias, join(demirbas, "DATA"), "ORVAN-Demirbas Root"},
      {kCompanyAlias, join(demirbas, "ORNEK"), "ORVAN-Demirbas Firma Bilgileri Veri Yolu"},
      {kParameterAlias, join(join(demirbas, "DATA"), "PARAMETRE"),
       "ORVAN-Demirbas Firma Parametreleri Veri Yolu"},
  };
}

// An unreadable store gives nothing, the same as a missing alias.
std::optional<std::string> AliasStore::path(const std::string& alias) const {
  auto ini = IniFile::load(file_);
  if (!ini) return std::nullopt;
  return ini->value(alias, "PATH");
}

Result<std::string> AliasStore::ensure(const std::string& alias, const std::string& defaultPath,
                                       const std::string& title, Prompter& prompter) {
  // Writes to the store only when the alias is missing.
  if (auto existing = path(alias)) return *existing;
  prompter.message(MessageKind::Warning, title + " Alias parametrelerine ulaşılamıyor !...");
  if (Status s = repoint(alias, defaultPath); !s) return s;
  prompter.message(MessageKind::Information, "Yeni ALIAS üretildi: " + title);
  return defaultPath;
}

// The alias's whole section is replaced, so keys other than PATH in that section are dropped. A
// store that cannot be loaded is returned as an error without writing.
Status AliasStore::repoint(const std::string& alias, const std::string& folder) {
  auto ini = IniFile::load(file_);
  if (!ini) return ini.status();
  IniFile updated = std::move(ini).value();
  updated.replaceSection(alias, {{"PATH", folder}});
  return updated.save(file_);
}

Result<std::string> ensureStandardAliases(AliasStore& store, Prompter& prompter, const std::string& home) {
  std::string root;
  // Runs in the order root, company, parameter. The first failure stops the loop, and later
  // aliases are not ensured.
  for (const auto& a : standardAliases(home)) {
    auto p = store.ensure(a.alias, a.defaultPath, a.title, prompter);
    if (!p) return p.status();
    if (a.alias == kRootAlias) root = p.value();
  }
  return root;
}

}  // namespace orv
