package p
/* À¯ */
