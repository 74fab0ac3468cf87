// The tutor's math engine: TeX in, SVG out, for Qt's JS engine (no browser, no DOM).
// Bundled by build.mjs into one script that defines the global `kestruneMath`.
'use strict';
require('./strings.js'); // before MathJax: it mends Qt's engine for it
const { mathjax } = require('mathjax-full/js/mathjax.js');
const { TeX } = require('mathjax-full/js/input/tex.js');
const { SVG } = require('mathjax-full/js/output/svg.js');
const { liteAdaptor } = require('mathjax-full/js/adaptors/liteAdaptor.js');
const { RegisterHTMLHandler } = require('mathjax-full/js/handlers/html.js');
const { AllPackages } = require('mathjax-full/js/input/tex/AllPackages.js');

// Packages that load more code at run time have nothing to load from here, and the two that
// turn mistakes into red text would hide them: a formula that does not parse is shown as its
// TeX by the app instead.
const skipped = ['autoload', 'require', 'noerrors', 'noundefined'];

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
const tex = new TeX({
    packages: AllPackages.filter((name) => skipped.indexOf(name) < 0),
    formatError: (jax, error) => { throw error; },
});
// Glyph shapes are defined once per formula, so each SVG stands alone.
const svg = new SVG({ fontCache: 'local' });
const document = mathjax.document('', { InputJax: tex, OutputJax: svg });

// Returns {svg} or {error}. `display` selects display style.
function render(source, display) {
    try {
        const node = document.convert(String(source), { display: !!display, em: 16, ex: 8, containerWidth: 1280 });
        document.clear();
        return { svg: adaptor.innerHTML(node) };
    } catch (error) {
        document.clear();
        return { error: String((error && error.message) || error) };
    }
}

module.exports = { render: render, version: mathjax.version };
