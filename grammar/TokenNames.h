// Symbol names by token code, as the two grammars declare them ("TOKEN_SHOW"); code
// 0 is "$end". Null for a code that the grammar does not declare.
#pragma once

const char* newGrammarTokenName(unsigned code);
const char* legacyGrammarTokenName(unsigned code);
// Number of declared codes (code 0 not counted).
unsigned newGrammarTokenCount();
unsigned legacyGrammarTokenCount();
