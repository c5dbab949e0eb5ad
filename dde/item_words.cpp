// Splitting an item into words, signs and quoted values, and matching keywords.
#include <cctype>

#include "dde/item.h"
#include "foundation/messages.h"

namespace zan::dde {

bool SplitItem(std::string_view item, std::vector<Token>* tokens, std::string* error) {
  tokens->clear();
  size_t i = 0;
  while (i < item.size()) {
    const auto c = static_cast<unsigned char>(item[i]);
    if (std::isalnum(c)) {
      Token word{TokenKind::kWord, {}};
      while (i < item.size() && std::isalnum(static_cast<unsigned char>(item[i]))) {
        word.text += static_cast<char>(std::toupper(static_cast<unsigned char>(item[i])));
        ++i;
      }
      tokens->push_back(std::move(word));
    } else if (c == '"') {
      const size_t end = item.find('"', i + 1);
      if (end == std::string_view::npos) {
        *error = ErrorText(kErrOpenQuote);
        return false;
      }
      tokens->push_back(Token{TokenKind::kQuoted, std::string(item.substr(i + 1, end - i - 1))});
      i = end + 1;
    } else {
      if (c == '=') tokens->push_back(Token{TokenKind::kEquals, "="});
      if (c == ',') tokens->push_back(Token{TokenKind::kComma, ","});
      ++i;
    }
  }
  return true;
}

bool IsKeyword(const Token& token, uint16_t number) {
  return token.kind == TokenKind::kWord && token.text == LoadText(Msg(number));
}

std::string ErrorText(uint16_t number, std::string_view first, std::string_view second) {
  // Filled from the template's own marks only: a "$$$" inside an inserted text (an item
  // may hold one) is never taken for the next mark.
  const std::string form = LoadText(Msg(number));
  std::string text;
  size_t from = 0;
  int filled = 0;
  for (size_t at = form.find("$$$"); at != std::string::npos; at = form.find("$$$", from)) {
    text.append(form, from, at - from);
    text += filled++ == 0 ? first : second;
    from = at + 3;
  }
  text.append(form, from, std::string::npos);
  return text;
}

}  // namespace zan::dde
