// MathML node attributes for Qt's JS engine: the same interface as MathJax's own module
// (mathjax-full/js/core/MmlTree/Attributes.js), which keeps each node's attributes as four
// objects chained by prototypes and copies the node class's defaults into every node. Qt's
// engine is slow at that; here a node holds two plain objects (its explicit and inherited
// values) and looks the defaults up in the class's shared table.
'use strict';
Object.defineProperty(exports, '__esModule', { value: true });

const INHERIT = '_inherit_';
exports.INHERIT = INHERIT;

const hasOwn = Object.prototype.hasOwnProperty;

// The defaults seen from outside (`name in`, `hasOwnProperty`) as MathJax builds them,
// made once per node class instead of once per node. Read only.
const defaultViews = new Map();
function defaultView(defaults, global) {
    let views = defaultViews.get(defaults);
    if (!views) {
        views = new Map();
        defaultViews.set(defaults, views);
    }
    let view = views.get(global);
    if (!view) {
        view = Object.assign(Object.create(global), defaults);
        views.set(global, view);
    }
    return view;
}

class Attributes {
    constructor(defaults, global) {
        this.global = global;
        this.defaultTable = defaults;
        this.attributes = {};
        this.inherited = {};
    }

    get defaults() {
        return defaultView(this.defaultTable, this.global);
    }

    set(name, value) {
        this.attributes[name] = value;
    }

    setList(list) {
        Object.assign(this.attributes, list);
    }

    get(name) {
        const attributes = this.attributes;
        let value = attributes[name];
        if (value === undefined && !hasOwn.call(attributes, name))
            value = this.getInherited(name);
        if (value === INHERIT)
            value = this.global[name];
        return value;
    }

    getExplicit(name) {
        return hasOwn.call(this.attributes, name) ? this.attributes[name] : undefined;
    }

    getList(...names) {
        const values = {};
        for (const name of names)
            values[name] = this.get(name);
        return values;
    }

    setInherited(name, value) {
        this.inherited[name] = value;
    }

    getInherited(name) {
        const inherited = this.inherited;
        if (hasOwn.call(inherited, name))
            return inherited[name];
        return this.getDefault(name);
    }

    getDefault(name) {
        const defaults = this.defaultTable;
        return hasOwn.call(defaults, name) ? defaults[name] : this.global[name];
    }

    isSet(name) {
        return hasOwn.call(this.attributes, name) || hasOwn.call(this.inherited, name);
    }

    hasDefault(name) {
        return hasOwn.call(this.defaultTable, name) || name in this.global;
    }

    getExplicitNames() {
        return Object.keys(this.attributes);
    }

    getInheritedNames() {
        return Object.keys(this.inherited);
    }

    getDefaultNames() {
        return Object.keys(this.defaultTable);
    }

    getGlobalNames() {
        return Object.keys(this.global);
    }

    getAllAttributes() {
        return this.attributes;
    }

    getAllInherited() {
        return this.inherited;
    }

    getAllDefaults() {
        return this.defaults;
    }

    getAllGlobals() {
        return this.global;
    }
}
exports.Attributes = Attributes;
