/*
 * Runs one named operation on the current document and returns its result as plain data. What must
 * last between calls sits in globalThis.__qk: the registered elements, the frame owners, their
 * document and a generation number. "snap" and "fill" empty the element list, register elements
 * afresh and raise the generation. "apply", "act" and "at" must send the generation of the latest
 * of these, or they throw, so an old index can't reach into a newer list. "at" appends its element
 * without raising the generation, so indexes given out earlier still hold. "info", "body" and
 * "view" need no earlier call.
 */
#include "PageScript.h"

namespace qk::ie {

// "apply" looks up each target before its first write, so a stale element throws with nothing
// written. "fill" also matches before it writes, since the events of a write let page handlers
// alter the document. Its walk holds two numbers per visit: [3,1,-1,0] means the first element
// matched stored element 3 and was written, the second matched nothing. Visit n is also registered
// index n, so repeats must stay: an image button inside a form of the top document is visited
// again in the tail. An image src ending in "/images/go.gif" at source index 42 is named
// "42:go.gif".
const char* const kPageScript = R"JS(function (op, arg) {
  const q = globalThis.__qk || (globalThis.__qk = { els: [], owners: [], doc: null, gen: 0 });
  const ready = { loading: 1, interactive: 3, complete: 4 };
  if (op === 'info') {
    return { url: document.URL, title: document.title, ready: ready[document.readyState] || 0,
             visible: document.visibilityState === 'visible' };
  }
  if (op === 'body') {
    return { w: document.body ? document.body.offsetWidth : 0, h: document.body ? document.body.offsetHeight : 0 };
  }
  if (op === 'view') {
    return { w: innerWidth, h: innerHeight, ox: Math.round((outerWidth - innerWidth) / 2),
             oy: outerHeight - innerHeight, sx: screenX, sy: screenY };
  }
  // The type as the classic object model answered it: known types in lower
  // case, anything it did not know (the later text-like types) as "text".
  const classicTypes = ['text', 'password', 'checkbox', 'radio', 'submit', 'reset', 'button', 'image', 'hidden', 'file'];
  const inputType = (el) => {
    const t = (el.getAttribute('type') || 'text').toLowerCase();
    return classicTypes.includes(t) ? t : 'text';
  };
  let sourceIndex = null;
  const srcIndexOf = (el) => {
    if (!sourceIndex) {
      sourceIndex = new Map();
      const all = document.getElementsByTagName('*');
      for (let i = 0; i < all.length; i++) sourceIndex.set(all[i], i);
    }
    const n = sourceIndex.get(el);
    return n === undefined ? -1 : n;
  };
  const record = (el) => {
    const tag = el.tagName.toUpperCase();
    const r = { t: tag, id: el.id || '' };
    if (tag === 'INPUT') {
      r.y = inputType(el);
      r.n = el.name || '';
      r.v = el.value || '';
      r.c = el.checked ? 1 : 0;
      if (r.y === 'image') { r.s = el.src || ''; r.si = srcIndexOf(el); }
    } else if (tag === 'SELECT') {
      r.n = el.name || '';
      r.x = el.selectedIndex;
      r.l = el.length;
      // Its place in the list is the option's index: asking each option for
      // it walks the list again, which a list of many thousands does not survive.
      r.o = Array.from(el.options, (o, i) => [o.text, o.value, i]);
    } else {
      const t = el.getAttribute('type');
      if (t !== null) r.y = t;
      if ('name' in el) r.n = String(el.name || '');
      if ('value' in el && tag !== 'TEXTAREA') r.v = String(el.value || '');
    }
    return r;
  };
  const register = (el) => { q.els.push(el); return q.els.length - 1; };
  const live = (i) => {
    const el = q.els[i];
    if (q.doc !== document || !el || !el.isConnected) throw new Error('the page changed');
    return el;
  };
  // A form's elements as the classic object model listed them: image
  // buttons included (the DOM's form.elements leaves them out).
  const formItems = (f) => {
    const items = Array.from(f.elements);
    const images = Array.from(document.querySelectorAll('input')).filter(
      (i) => i.form === f && (i.getAttribute('type') || '').toLowerCase() === 'image');
    if (!images.length) return items;
    return items.concat(images).sort((a, b) =>
      a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1);
  };
  // The frame owners; whether they are the elements this world saw last time
  // (then the frame ids found for them still hold).
  const takeOwners = (sameDoc) => {
    const owners = Array.from(document.querySelectorAll('iframe, frame'));
    const same = sameDoc && owners.length === q.owners.length && owners.every((o, k) => o === q.owners[k]);
    q.owners = owners;
    return same;
  };
  const fire = (el, ...types) => { for (const t of types) el.dispatchEvent(new Event(t, { bubbles: true })); };
  // One write: 'v' a value, 'c' the checked state, 's' the selected index.
  const write = (el, kind, value) => {
    if (kind === 'v') {
      // The prototype's own setter: frameworks that watch the value see a change.
      const proto = el instanceof HTMLSelectElement ? HTMLSelectElement.prototype
        : el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
      Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, value);
      fire(el, 'input', 'change');
    } else if (kind === 'c') {
      // A click changes the state the way a user does, with its events.
      if (el.checked !== !!value) el.click();
    } else if (kind === 's') {
      el.selectedIndex = value;
      fire(el, 'input', 'change');
    }
  };
  if (op === 'fill') return fill(arg);
  if (op === 'snap') {
    const sameDoc = q.doc === document;
    q.doc = document; q.els = []; q.gen += 1;
    const recs = [];
    // Each element is recorded once, whether it is in a form, an INPUT or both.
    const seen = new Map();
    const take = (el) => {
      let i = seen.get(el);
      if (i === undefined) { i = register(el); recs.push(record(el)); seen.set(el, i); }
      return i;
    };
    const forms = Array.from(document.forms, (f) => formItems(f).map(take));
    const inputs = Array.from(document.getElementsByTagName('input'), take);
    const ownersSame = takeOwners(sameDoc);
    const body = document.body ? take(document.body) : -1;
    return { gen: q.gen, ownersSame, url: document.URL, title: document.title, forms, inputs, frames: q.owners.length,
             body, els: recs };
  }
  if (arg.gen !== q.gen) throw new Error('the page changed');
  if (op === 'apply') {
    const targets = arg.ops.map((o) => live(o[0]));
    arg.ops.forEach((o, k) => write(targets[k], o[1], o[2]));
    return targets.length;
  }
  if (op === 'act') {
    const el = live(arg.i);
    if (arg.what === 'click') el.click(); else el.focus();
    return true;
  }
  if (op === 'at') {
    if (q.doc !== document) throw new Error('the page changed');
    const el = document.elementFromPoint(arg.x, arg.y);
    if (!el) return null;
    if (el.tagName === 'IFRAME' || el.tagName === 'FRAME') {
      const box = el.getBoundingClientRect();
      const cs = getComputedStyle(el);
      const dx = box.left + parseFloat(cs.borderLeftWidth) + parseFloat(cs.paddingLeft);
      const dy = box.top + parseFloat(cs.borderTopWidth) + parseFloat(cs.paddingTop);
      return { frame: q.owners.indexOf(el), x: Math.floor(arg.x - dx), y: Math.floor(arg.y - dy) };
    }
    return { i: register(el), rec: record(el) };
  }
  throw new Error('unknown operation');

  // The whole fill of this document. The walk: the elements of each form, then
  // in the top document its image buttons. Each element is described as the
  // page logic describes a live element (type and identifier "<tag>_<name>"),
  // matched with the first stored element of that type and identifier, and
  // written as the stored element says; nothing is written before the whole
  // walk is matched. Identifiers and the texts they are compared with travel
  // as their UTF-8 bytes, one character a byte, and compare as bytes.
  function fill(arg) {
    const url = document.URL, title = document.title;
    const encoder = new TextEncoder();
    const bytes = (s) => {
      if (!/[^\x00-\x7f]/.test(s)) return s;
      let out = '';
      for (const b of encoder.encode(s)) out += String.fromCharCode(b);
      return out;
    };
    const lowerAscii = (s) => s.replace(/[A-Z]+/g, (c) => c.toLowerCase());
    if (arg.top) {
      const same = (a, b) => lowerAscii(bytes(a)) === lowerAscii(b);
      if ((arg.ct && !same(title, arg.title)) || (arg.ca && !same(url, arg.address)))
        return { pageOk: false, url, title };
    }
    const sameDoc = q.doc === document;
    q.doc = document; q.els = []; q.gen += 1;
    const els = JSON.parse(arg.els);
    const first = new Map();
    els.forEach((e, k) => { const key = e[0] + ' ' + e[1]; if (!first.has(key)) first.set(key, k); });
    const kinds = { text: 1, password: 2, checkbox: 3, radio: 4, button: 6, submit: 7, reset: 8, image: 10 };
    const imageName = (src, index) => {
      let name = src;
      if (src.length > 10) {
        const slash = src.lastIndexOf('/'), back = src.lastIndexOf('\\');
        const p = slash >= 0 && (back < 0 || slash > back) ? slash : back;
        name = p > 0 && src.length - p > 5 ? src.substring(p + 1) : src.substring(src.length - 10);
      }
      return index + ':' + name;
    };
    // [type, identifier] of a fillable element, else null.
    const describe = (el) => {
      const tag = el.tagName.toUpperCase();
      let type, name;
      if (tag === 'INPUT') {
        type = kinds[inputType(el)];
        if (!type) return null;
        if (type === 6 || type === 7 || type === 8) name = el.value || el.name || '';
        else if (type === 10) return [type, arg.tags[type] + '_' + imageName(bytes(el.src || ''), srcIndexOf(el))];
        else name = el.name || '';
      } else if (tag === 'SELECT') {
        type = 9;
        name = el.name || '';
      } else {
        return null;
      }
      return [type, arg.tags[type] + '_' + bytes(name)];
    };
    const ops = [], walk = [];
    const visit = (el) => {
      register(el);
      const d = describe(el);
      let stored = -1, flags = 0;
      if (d) {
        const k = first.get(d[0] + ' ' + d[1]);
        const e = k === undefined ? null : els[k];
        if (e) {
          stored = k;
          const kind = e[2], value = e[3];
          if (kind === 'v' || kind === 'c') { ops.push([el, kind, value]); flags = 1; }
          else if (kind === 'r' && bytes(el.value || '') === value) { ops.push([el, 'c', 1]); flags = 1; }
          else if (kind === 's' && value < el.length) { ops.push([el, 's', value]); flags = 1; }
        }
        if (arg.submit !== null && (d[0] >= 6 && d[0] <= 8 || d[0] === 10) && d[1] === arg.submit) flags |= 2;
      }
      walk.push(stored, flags);
    };
    for (const f of Array.from(document.forms)) formItems(f).forEach(visit);
    const inForms = walk.length / 2;
    if (arg.top)
      for (const el of Array.from(document.getElementsByTagName('input'))) if (inputType(el) === 'image') visit(el);
    const ownersSame = takeOwners(sameDoc);
    for (const [el, kind, value] of ops) write(el, kind, value);
    return { pageOk: true, url, title, gen: q.gen, frames: q.owners.length, ownersSame, walk, tail: walk.length / 2 - inForms };
  }
})JS";

}  // namespace qk::ie
