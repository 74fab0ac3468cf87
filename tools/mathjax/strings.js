// Qt's JS engine reads a string given to Array.from as an array-like object, one UTF-16 unit
// at a time, where the language reads it through its iterator, one character at a time.
// MathJax splits TeX into characters with Array.from (util/string.js), so every character
// outside the Basic Multilingual Plane (𝐱, 𝑥, \unicode{x1D400}, emoji) came apart into two
// halves that no font has. Strings go through their iterator here, as everywhere else.
'use strict';
if (Array.from('\uD835\uDC31').length !== 1) {
    const arrayFrom = Array.from;
    Array.from = function from(items, mapFn, thisArg) {
        if (typeof items !== 'string')
            return arrayFrom.apply(this, arguments);
        const characters = [];
        for (const character of items)
            characters.push(character);
        return mapFn === undefined ? characters : characters.map(mapFn, thisArg);
    };
}
