#include "PageScript.h"

namespace qk::ie {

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
    const forms = Array.from(document.forms, (f) => formItems(f).map(take));
    const inputs = Array.from(document.getElementsByTagName('input'), take);
    const owners = Array.from(document.querySelectorAll('iframe, frame'));
    // The same owner elements as the last snapshot of this world saw: the
    // frame ids found for them then still hold.
    const ownersSame = sameDoc && owners.length === q.owners.length && owners.every((o, k) => o === q.owners[k]);
    q.owners = owners;
    const body = document.body ? take(document.body) : -1;
    return { gen: q.gen, ownersSame, url: document.URL, title: document.title, forms, inputs, frames: q.owners.length,
             body, els: recs };
  }
  if (arg.gen !== q.gen) throw new Error('the page changed');
  if (op === 'apply') {
    const targets = arg.ops.map((o) => live(o[0]));
    const fire = (el, ...types) => { for (const t of types) el.dispatchEvent(new Event(t, { bubbles: true })); };
    arg.ops.forEach((o, k) => {
      const el = targets[k];
      if (o[1] === 'v') {
        // The prototype's own setter: frameworks that watch the value see a change.
        const proto = el instanceof HTMLSelectElement ? HTMLSelectElement.prototype
          : el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
        Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, o[2]);
        fire(el, 'input', 'change');
      } else if (o[1] === 'c') {
        // A click changes the state the way a user does, with its events.
        if (el.checked !== !!o[2]) el.click();
      } else if (o[1] === 's') {
        el.selectedIndex = o[2];
        fire(el, 'input', 'change');
      }
    });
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
})JS";

}  // namespace qk::ie
