/* ---- Energy pack, firmware and controller maintenance. ---- */

JqclSubOption: FlushCache ;

/* /cx[ start] flush|flushcache [cindrel | all] */
FlushCache: CtrlNum StartOptn TOKEN_FLUSH FlushCacheOptns
    {
        setCommandToken(TOKEN_FLUSH);
        setSubToken(TOKEN_CPID_FLUSH_CACHE);
    }
  ;

/* The start word is accepted and leaves no trace. */
StartOptn: %empty | TOKEN_START ;

FlushCacheOptns: %empty
  | XJVD
  | TOKEN_ALL { addOptionNumber(TOKEN_ALL, TOKEN_ALL); }
  ;
