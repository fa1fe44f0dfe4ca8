// The command line: options set the show's values, every other argument is
// a name for the file list.
#pragma once

// 1 to go on, 0 when the program must end (an invalid option, or a name that
// could not be added; a message has said why, except for a pattern without
// matches). Options start with '-' ("-1".."-4", "-d<seconds>", "-r<passes>");
// one leading '@' of a name is dropped.
int ParseArgument(const char* argument);

// A decimal number read as C's atoi does (leading white space, an optional
// sign, digits; none gives 0), held to the range of int instead of overflowing.
int DecimalValue(const char* text);
