/*
 * Holds the word tables the math reader uses. Command names without their backslash map to spoken
 * words, and single characters map to words. Two name lists decide whether a command's argument is
 * read as plain text or whether the command is silent. Each table is a function-local static,
 * built once on its first call and shared by reference.
 */
#include "SpokenTextWords.h"

#include <QStringList>

// MathReader::command() looks a name up here once it has read the name; a name missing from the
// table is spoken as it stands, so \foo reads "foo".
const QHash<QString, QString> &SpokenTextWords::commands()
{
    // Capital Greek letters map to the same word as the small ones, so \Delta and \delta sound
    // alike. \circ and \degree both say "degrees", and the reader's power step keeps that word as
    // it is, so 90^\circ reads "90 degrees". The last four entries are one-character names such as
    // \%, which come from a backslash before a non-letter.
    static const QHash<QString, QString> words {
        // Greek letters; a capital one is read as its name too.
        { "alpha", "alpha" },
        { "beta", "beta" },
        { "gamma", "gamma" },
        { "Gamma", "gamma" },
        { "delta", "delta" },
        { "Delta", "delta" },
        { "epsilon", "epsilon" },
        { "varepsilon", "epsilon" },
        { "zeta", "zeta" },
        { "eta", "eta" },
        { "theta", "theta" },
        { "Theta", "theta" },
        { "vartheta", "theta" },
        { "iota", "iota" },
        { "kappa", "kappa" },
        { "lambda", "lambda" },
        { "Lambda", "lambda" },
        { "mu", "mu" },
        { "nu", "nu" },
        { "xi", "xi" },
        { "Xi", "xi" },
        { "pi", "pi" },
        { "Pi", "pi" },
        { "rho", "rho" },
        { "sigma", "sigma" },
        { "Sigma", "sigma" },
        { "tau", "tau" },
        { "upsilon", "upsilon" },
        { "phi", "phi" },
        { "varphi", "phi" },
        { "Phi", "phi" },
        { "chi", "chi" },
        { "psi", "psi" },
        { "Psi", "psi" },
        { "omega", "omega" },
        { "Omega", "omega" },
        // Operators and relations.
        { "times", "times" },
        { "cdot", "times" },
        { "div", "divided by" },
        { "pm", "plus or minus" },
        { "mp", "minus or plus" },
        { "neq", "is not equal to" },
        { "ne", "is not equal to" },
        { "leq", "is less than or equal to" },
        { "le", "is less than or equal to" },
        { "geq", "is greater than or equal to" },
        { "ge", "is greater than or equal to" },
        { "approx", "is approximately" },
        { "equiv", "is equivalent to" },
        { "sim", "is similar to" },
        { "propto", "is proportional to" },
        { "lt", "is less than" },
        { "gt", "is greater than" },
        { "to", "to" },
        { "rightarrow", "gives" },
        { "Rightarrow", "implies" },
        { "implies", "implies" },
        { "iff", "if and only if" },
        { "infty", "infinity" },
        { "in", "in" },
        { "notin", "not in" },
        { "subset", "subset of" },
        { "cup", "union" },
        { "cap", "intersection" },
        { "angle", "angle" },
        { "triangle", "triangle" },
        { "perp", "is perpendicular to" },
        { "parallel", "is parallel to" },
        { "circ", "degrees" },
        { "degree", "degrees" },
        { "sum", "the sum of" },
        { "prod", "the product of" },
        { "int", "the integral of" },
        { "lim", "the limit of" },
        { "partial", "partial" },
        { "nabla", "nabla" },
        { "ldots", "dot dot dot" },
        { "cdots", "dot dot dot" },
        { "dots", "dot dot dot" },
        { "therefore", "therefore" },
        { "because", "because" },
        // Functions.
        { "sin", "sine" },
        { "cos", "cosine" },
        { "tan", "tangent" },
        { "cot", "cotangent" },
        { "sec", "secant" },
        { "csc", "cosecant" },
        { "arcsin", "arc sine" },
        { "arccos", "arc cosine" },
        { "arctan", "arc tangent" },
        { "log", "log" },
        { "ln", "natural log of" },
        { "exp", "exp" },
        { "max", "max" },
        { "min", "min" },
        { "det", "determinant" },
        // Escaped characters.
        { "%", "percent" },
        { "$", "dollars" },
        { "&", "and" },
        { "#", "number" },
    };
    return words;
}

// nextAtom() reads this for any character that is not a letter, a digit, a group or a command. A
// character missing here says nothing, just like one mapped to an empty string.
const QHash<QChar, QString> &SpokenTextWords::symbols()
{
    // Brackets, bars, & and ~ map to empty strings and vanish. The Unicode minus, times, division
    // and degree signs get their words too, and ':' is read as a ratio, "to".
    static const QHash<QChar, QString> words {
        { u'+', "plus" },
        { u'-', "minus" },
        { QChar(0x2212), "minus" },
        { u'=', "equals" },
        { u'<', "is less than" },
        { u'>', "is greater than" },
        { u'/', "over" },
        { u'*', "times" },
        { QChar(0x00D7), "times" },
        { QChar(0x00F7), "divided by" },
        { u'!', "factorial" },
        { u'%', "percent" },
        { u'|', "" },
        { u'(', "" },
        { u')', "" },
        { u'[', "" },
        { u']', "" },
        { u',', "," },
        { u'.', "." },
        { u':', "to" },
        { u';', "," },
        { u'\'', "prime" },
        { QChar(0x00B0), "degrees" },
        { u'&', "" },
        { u'~', "" },
    };
    return words;
}

bool SpokenTextWords::isTextCommand(const QString &name)
{
    // The argument of these commands is read as raw text without its braces, so \text{cm} says
    // "cm" and \mathbb{R} says "R".
    static const QStringList names { "text", "textrm", "textbf", "textit", "mathrm", "mathbf", "mathit",
        "mathsf", "mathcal", "mathbb", "operatorname", "boldsymbol", "bm", "mbox", "underline" };
    return names.contains(name);
}

bool SpokenTextWords::isSilentCommand(const QString &name)
{
    // These commands produce no words: sizing, spacing and style commands, with "," standing for
    // the thin space \,.
    static const QStringList names { "left", "right", "big", "Big", "bigg", "Bigg", "quad", "qquad",
        "displaystyle", "textstyle", "limits", "nolimits", "mathrm", "," };
    return names.contains(name);
}
