// Login, attempt rules, command-line login text and rights of this program.
#include "users/login.h"

#include <charconv>

#include "common/turkish.h"
#include "users/password.h"

namespace orv::users {
namespace {

constexpr const char* kReadFailedText = "Kullanıcı bilgileri okunamadı: ";

// from_chars must consume the whole text: "2010" gives 2010, while "20a" and "" give nullopt, and
// a value beyond int gives nullopt through result_out_of_range; a leading "-" is accepted, a "+"
// or a blank is not.
std::optional<int> parseCode(std::string_view code) {
  int value = 0;
  const auto* end = code.data() + code.size();
  const auto [ptr, ec] = std::from_chars(code.data(), end, value);
  if (ec != std::errc() || ptr != end || code.empty()) return std::nullopt;
  return value;
}

}  // namespace

Result<std::vector<std::string>> userNames(db::Database& root) {
  try {
    std::vector<std::string> names;
    auto st = root.prepare("SELECT Username FROM users WHERE Username IS NOT NULL ORDER BY Username");
    while (st.step()) names.push_back(st.getText(0));
    return names;
  } catch (const db::DbError& e) {
    // Storage errors become a failed result with the read-failure prefix instead of escaping the
    // function.
    return Result<std::vector<std::string>>::error(kReadFailedText + std::string(e.what()));
  }
}

Result<KullaniciBilgileri> login(db::Database& root, const std::string& user,
                                 const std::string& password) {
  using R = Result<KullaniciBilgileri>;
  try {
    auto st = root.prepare("SELECT Ulas, Password, Adi, Username, IP FROM users WHERE Username = ?1 "
                           "ORDER BY Ulas LIMIT 1");
    st.bind(1, user);
    // An empty user name is refused without stepping the query; a name with several rows uses the
    // one with the smallest Ulas.
    if (user.empty() || !st.step()) return R::error(kUnknownUserText);
    const auto encoded = encodePassword(password);
    // The password is compared in its encoded form with the stored one; an input that cannot be
    // encoded counts as a wrong password.
    if (!encoded || encoded.value() != st.getText(1)) return R::error(kWrongPasswordText);
    KullaniciBilgileri who;
    who.id = st.getInt(0);
    who.fullName = st.getText(2);
    who.userName = st.getText(3);
    who.address = st.getText(4);
    return who;
  } catch (const db::DbError& e) {
    return R::error(kReadFailedText + std::string(e.what()));
  }
}

bool isUnknownUser(const Status& failure) {
  // The message text is the only mark of the failure kind, so kUnknownUserText and
  // kWrongPasswordText must differ from every other message.
  return !failure.isOk() && failure.message() == kUnknownUserText;
}

bool isWrongPassword(const Status& failure) {
  return !failure.isOk() && failure.message() == kWrongPasswordText;
}

Result<KullaniciBilgileri> LoginAttempts::tryLogin(const std::string& user,
                                                   const std::string& password) {
  // Once exhausted, no query runs. Only a wrong password increments failed_, so unknown names and
  // storage errors use up no attempts.
  if (exhausted()) return Result<KullaniciBilgileri>::error(kWrongPasswordText);
  auto result = login(root_, user, password);
  if (isWrongPassword(result.status())) ++failed_;
  return result;
}

std::optional<CommandLineLogin> parseCommandLineLogin(std::string_view text) {
  // Each of the four parts is followed by "@"; anything after the fourth is ignored.
  std::vector<std::string> parts;
  size_t start = 0;
  // Empty parts are kept: the marker followed by "@u@@c@" gives user "u", an empty password and
  // company "c"; text with fewer than four "@" gives nullopt.
  while (parts.size() < 4) {
    const size_t at = text.find('@', start);
    if (at == std::string_view::npos) return std::nullopt;
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  if (parts[0] != kCommandLineMarker) return std::nullopt;
  return CommandLineLogin{parts[1], parts[2], parts[3]};
}

std::optional<std::string> commandLinePassword(const CommandLineLogin& login,
                                               const char* environmentPassword) {
  if (!login.password.empty()) return login.password;
  // A set variable wins even when empty, giving an empty password rather than nullopt.
  if (environmentPassword) return std::string(environmentPassword);
  return std::nullopt;
}

Result<std::set<int>> loadRights(db::Database& root, long long userId) {
  try {
    std::set<int> granted;
    // Rows with a null Durum fail the "<> 0" test and are left out, and the set drops duplicate
    // codes.
    auto st = root.prepare("SELECT Yetki_Id FROM Yetkiler WHERE UlasProje = ?1 AND UlasUser = ?2 "
                           "AND Durum <> 0 AND Yetki_Id IS NOT NULL ORDER BY Yetki_Id");
    st.bind(1, kProgramNumber).bind(2, userId);
    while (st.step()) granted.insert(static_cast<int>(st.getInt(0)));
    return granted;
  } catch (const db::DbError& e) {
    return Result<std::set<int>>::error("Yetkiler okunamadı: " + std::string(e.what()));
  }
}

Status loginToSession(Session& session, db::Database& root, const std::string& user,
                      const std::string& password) {
  auto who = login(root, user, password);
  if (!who) return who.status();
  // The session is written only after both reads succeed, so a failed login leaves the previous
  // user and rights in place.
  auto rights = loadRights(root, who->id);
  if (!rights) return rights.status();
  session.user = who.value();
  session.rights = std::move(rights).value();
  return Status::ok();
}

bool hasRight(const std::set<int>& rights, std::string_view code) {
  // Surrounding blanks are trimmed first, so " 2010 " matches right 2010.
  const auto value = parseCode(trim(code));
  return value && rights.count(*value) > 0;
}

bool hasRight(const Session& session, std::string_view code) { return hasRight(session.rights, code); }

}  // namespace orv::users
