
%%

/* The scanner as the parser sees it. Code 256 (the legacy word ENBLAUTO) is the
   error token's code: passed on as such, it would start error recovery without a
   message, so it reaches the parser as an undefined code and the report names it
   as the error token. */
static int gLookaheadIsErrorToken = 0;

static int nsplex(char** value, yyscan_t scanner) {
    int code = scanNextToken(value, scanner);
    gLookaheadIsErrorToken = code == static_cast<int>(kNewErrorCode);
    if (gLookaheadIsErrorToken)
        return static_cast<int>(kNewGrammarMaxCode) + 1;
    return code;
}

/* Only "memory exhausted" comes this way; syntax errors come through the report. */
static void nsperror(yyscan_t scanner, const char* message) { reportSyntaxError(scanner, message); }

/* The name of a grammar symbol as messages show it. */
static const char* symbolName(yysymbol_kind_t kind) {
    static int codeOfSymbol[YYNTOKENS];
    static bool mapped = false;
    if (!mapped) {
        for (int code = 0; code <= YYMAXUTOK; ++code)
            codeOfSymbol[YYTRANSLATE(code)] = code;
        mapped = true;
    }
    switch (kind) {
    case YYSYMBOL_YYEOF:
        return "$end";
    case YYSYMBOL_YYerror:
        return "error";
    case YYSYMBOL_YYUNDEF:
        return gLookaheadIsErrorToken ? "error" : "$undefined";
    default: {
        const char* name = kind < YYNTOKENS ? newGrammarTokenName(static_cast<unsigned>(codeOfSymbol[kind])) : nullptr;
        return name ? name : yysymbol_name(kind);
    }
    }
}

/* "syntax error, unexpected X", with the expected tokens when there are one to
   four of them; just "syntax error" when the state has no explicit action. */
static int yyreport_syntax_error(const yypcontext_t* context, yyscan_t scanner) {
    std::string message = "syntax error";
    yysymbol_kind_t lookahead = yypcontext_token(context);
    int expected = yypcontext_expected_tokens(context, nullptr, 0);
    if (lookahead != YYSYMBOL_YYEMPTY && expected > 0) {
        message += ", unexpected ";
        message += symbolName(lookahead);
        if (expected <= 4) {
            yysymbol_kind_t tokens[4];
            yypcontext_expected_tokens(context, tokens, 4);
            for (int i = 0; i < expected; ++i) {
                message += i == 0 ? ", expecting " : " or ";
                message += symbolName(tokens[i]);
            }
        }
    }
    reportSyntaxError(scanner, message.c_str());
    return 0;
}

int parseNewSyntax(yyscan_t scanner) {
    gLookaheadIsErrorToken = 0;
    return nspparse(scanner);
}

const char* newGrammarDeclaredName(unsigned code) {
    yysymbol_kind_t kind = YYTRANSLATE(static_cast<int>(code));
    if (code != 0 && (kind == YYSYMBOL_YYUNDEF || kind == YYSYMBOL_YYerror))
        return nullptr;
    return yysymbol_name(kind);
}
