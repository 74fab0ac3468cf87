// Bundles entry.js and the MathJax modules it uses into one script for QJSEngine:
//   node build.mjs <output.js>
// MathJax's MathML attribute module is swapped for our own (attributes.js), which Qt's JS
// engine runs several times faster.
import * as esbuild from 'esbuild';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const output = process.argv[2];
if (!output) {
    console.error('usage: node build.mjs <output.js>');
    process.exit(2);
}

const fastAttributes = {
    name: 'fast-attributes',
    setup(build) {
        build.onResolve({ filter: /(^|\/)Attributes\.js$/ }, (args) => {
            const target = path.resolve(args.resolveDir, args.path);
            if (target.endsWith(path.join('core', 'MmlTree', 'Attributes.js')))
                return { path: path.join(here, 'attributes.js') };
            return undefined;
        });
    },
};

await esbuild.build({
    entryPoints: [path.join(here, 'entry.js')],
    outfile: output,
    bundle: true,
    format: 'iife',
    globalName: 'kestruneMath',
    platform: 'neutral',
    mainFields: ['main'],
    target: 'es2016',
    minify: true,
    legalComments: 'eof',
    logLevel: 'warning',
    plugins: [fastAttributes],
});
