// The pages the browser tests are served.

#include <string>

#include "WebTestEnv.h"

namespace qk::webtest {

namespace {

// The plain case: one text, one password, one unticked check box and a button, with names on all
// four. The button's value, "Sign in", is what the fill tests use in its identifier. The form
// posts to "/submit", which is not registered as a page, because the server answers a post to any
// path.
const char* const kLogin = R"(<html><head><title>Login</title></head><body>
<form action="/submit" method="post">
<input name="user"><input type="password" name="pass">
<input type="checkbox" name="keep" value="1">
<input type="submit" name="go" value="Sign in">
</form></body></html>)";

// Forms of the top document come first, then the frames (sub-frames before a
// frame's own forms), then the image buttons of the top document.
const char* const kOrder = R"(<html><head><title>Order</title></head><body>
<form name="f1"><input name="a1"><input type="image" name="imgin" src="/img/go.gif"></form>
<form name="empty"></form>
<iframe src="/noforms"></iframe>
<iframe src="/framed"></iframe>
<iframe src="/deep1"></iframe>
<input type="image" src="http://127.0.0.1:{PORT}/images/outside.png">
<form><input name="a2"></form>
</body></html>)";

// One form with the states that are easy to confuse. The first radio group has its second button
// checked and the other group has none. The first list preselects its second option, the next has
// no options at all, and the last is shown with three rows, so the browser selects nothing in it,
// whereas a drop-down would start on its first option. The input without a type counts as text in
// HTML. The submit buttons come with and without a name, and neither has a value.
const char* const kKinds = R"(<html><head><title>Kinds</title></head><body><form>
<input type="radio" name="sex" value="m"><input type="radio" name="sex" value="f" checked>
<input type="radio" name="sex" value="x">
<input type="radio" name="color" value="red"><input type="radio" name="color" value="blue">
<select name="lang"><option value="en">English</option><option value="de" selected>Deutsch</option></select>
<select name="empty"></select>
<select name="none" size="3"><option>one</option><option>two</option></select>
<input type="hidden" name="h" value="1"><input type="file" name="f"><textarea name="t">text</textarea>
<input name="notype" value="v"><input type="search" name="mail">
<input type="submit" name="go"><input type="submit">
<input type="button" value="Press"><input type="reset" value="Clear">
</form></body></html>)";

// A hand-written framework: it keeps the state, tracks the value it rendered
// itself (as controlled inputs do) and takes a new value only from an input
// event whose value differs from the tracked one.
const char* const kControlled = R"(<html><head><title>App</title></head><body><div id="root"></div>
<pre id="out"></pre>
<script>
const state = { user: '', pass: '', remember: false };
window.appState = state;
const native = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
function control(input, key) {
  let tracked = state[key];
  Object.defineProperty(input, 'value', {
    get() { return native.get.call(this); },
    set(v) { tracked = v; native.set.call(this, v); } });
  input.value = state[key];
  input.addEventListener('input', () => {
    const v = native.get.call(input);
    if (v !== tracked) { tracked = v; state[key] = v; render(); }
  });
}
function render() { document.getElementById('out').textContent = JSON.stringify(state); }
const form = document.createElement('form');
for (const [key, type] of [['user', 'text'], ['pass', 'password']]) {
  const i = document.createElement('input'); i.name = key; i.type = type; control(i, key); form.appendChild(i);
}
const box = document.createElement('input'); box.type = 'checkbox'; box.name = 'remember';
box.addEventListener('change', () => { state.remember = box.checked; render(); });
form.appendChild(box);
document.getElementById('root').appendChild(form);
render();
// A hostile page: its own view of the DOM methods is broken on purpose.
Object.defineProperty(Document.prototype, 'title', { get() { return 'forged'; } });
</script></body></html>)";

// The same form is framed twice, once by a relative address and once through "localhost". One
// server answers both, but the browser sees another host and so another site when the page itself
// was opened on 127.0.0.1. The absolute address needs the port marker because the port is chosen
// at run time. Each stored login field can therefore match in two frames.
const char* const kTwoFrames = R"(<html><head><title>Two frames</title></head><body>
<form><input name="top"></form>
<iframe src="/framelogin"></iframe>
<iframe src="http://localhost:{PORT}/framelogin"></iframe>
</body></html>)";

// The login of another site first, then the same form of the page's own site.
const char* const kCrossSiteFirst = R"(<html><head><title>Cross site</title></head><body>
<iframe src="http://localhost:{PORT}/framelogin"></iframe>
<iframe src="/framelogin"></iframe>
</body></html>)";

// A form for use inside frames. Its field names differ from those of the login page, so a value
// found in the results tells which document it came from. The other-site frames load it too, which
// keeps the host as the sole difference between two copies.
const char* const kFrameLogin = R"(<html><body><form action="/framepost" method="post">
<input name="fuser"><input type="password" name="fpass"></form></body></html>)";

// Elements the matching must tell apart or leave alone: unnamed and
// same-named fields, types it does not fill, a name beyond ASCII, buttons of
// every kind, frames without a source, of another site and hidden.
const char* const kMixed = R"(<html><head><title>Mixed &#220;n&#239;code</title></head><body>
<form action="/submit" method="post">
<input name="user" id="u1"><input id="noname"><input><input type="search" name="mail">
<input type="password" name="pass"><input type="password" name="pass">
<input name="ben&#252;tzer"><input type="hidden" name="token" value="t"><textarea name="note"></textarea>
<input type="file" name="upload"><input type="checkbox" name="keep"><input type="checkbox" name="keep2" checked>
<input type="radio" name="plan" value="a"><input type="radio" name="plan" value="b" checked>
<input type="radio" name="plan" value="&#252;"><input type="radio" name="solo">
<select name="country"><option>A</option><option>B</option><option>C</option></select>
<input type="button" value="Check"><input type="reset">
<input type="image" name="go" src="/img/sign-in-button.png"><input type="submit" name="send">
</form>
<form><input name="user"><button name="plain">Plain</button></form>
<iframe srcdoc="<form><input name='inner'><input type='password' name='pass'></form>"></iframe>
<iframe></iframe>
<iframe src="http://localhost:{PORT}/framelogin" style="display:none"></iframe>
<input type="image" src="/x.png">
</body></html>)";

// Builds one link in a chain of nested frames. Deep(1) holds the field d1 and a frame with
// "/deep2", and so on down to Deep(7), which holds d7 and no frame. The number in the field name
// shows from which level an element was read.
std::string Deep(int n) {
    std::string page = "<html><body><form><input name=\"d" + std::to_string(n) + "\"></form>";
    // The limit has to agree with the loop in AddTestPages that registers the levels. With a
    // higher one here, the last page would frame an address that the server answers with 404.
    if (n < 7) page += "<iframe src=\"/deep" + std::to_string(n + 1) + "\"></iframe>";
    return page + "</body></html>";
}

}  // namespace

// Registers the pages under paths without a query, which is how the server looks them up. A page
// that frames others works only if those are registered as well, though the order does not matter
// since nothing is loaded yet. The image addresses in the pages are left unregistered and get a
// 404, which does not keep the image buttons out of the document.
void AddTestPages(TestHttpServer& server) {
    server.AddPage("/login", kLogin);
    // The same content under a second path gives two pages that differ in nothing but their
    // address.
    server.AddPage("/login2", kLogin);
    server.AddPage("/", "<html><head><title>Root</title></head><body>root</body></html>");
    server.AddPage("/order", kOrder);
    server.AddPage("/noforms", "<html><body><p>no forms here</p></body></html>");
    // Holds a field of its own and a frame with another, to show the order described for the order
    // page. There a1 and a2 of the top document come first, then c1 from the inner frame before b1
    // from this one, then the deep chain with its inner levels ahead of d1.
    server.AddPage("/framed",
                   "<html><body><form><input name=\"b1\"></form><iframe src=\"/inner\"></iframe></body></html>");
    server.AddPage("/inner", "<html><body><form><input name=\"c1\"></form></body></html>");
    for (int n = 1; n <= 7; ++n) server.AddPage("/deep" + std::to_string(n), Deep(n));
    server.AddPage("/kinds", kKinds);
    server.AddPage("/controlled", kControlled);
    server.AddPage("/twoframes", kTwoFrames);
    server.AddPage("/crosssitefirst", kCrossSiteFirst);
    server.AddPage("/framelogin", kFrameLogin);
    server.AddPage("/mixed", kMixed);
    server.AddPage("/loading", "<html><head><title>Loading</title></head><body><img src=\"/slow.png\"></body></html>");
    // The image has no page, so its answer is a 404, but it is held back for four seconds all the
    // same. Until it arrives the load event of "/loading" waits, and the document stays short of
    // the complete state.
    server.SetDelay("/slow.png", 4000);
}

}  // namespace qk::webtest
