#include "viewer/arguments.h"

#include <cctype>
#include <climits>

#include "viewer/alerts.h"
#include "viewer/file_list/add_name.h"
#include "viewer/state.h"

namespace {

int ParseOption(const char* option) {
  char kind = option[1];
  if (kind >= '1' && kind <= '4') {
    Scale = kind - '0';
  } else if (kind == 'd' || kind == 'D') {
    Delay = DecimalValue(option + 2);
  } else if (kind == 'r' || kind == 'R') {
    Repetitions = DecimalValue(option + 2);
  } else {
    ShowError(nullptr, kInvalidOption);
    return 0;
  }
  return 1;
}

}  // namespace

int DecimalValue(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + (*text - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

int ParseArgument(const char* argument) {
  if (argument[0] == '-') return ParseOption(argument);
  if (argument[0] == '@') ++argument;
  return AddName(nullptr, argument);
}
