pragma Singleton
import QtQml

// The headlines that toasts keep clear of: a title that stands near where toasts drop in, such as the loading
// screen's name, a reward's "Collected!" or a dialog's title, is held here while it exists, and a toast that would
// cover it drops in above it, or below it where there is no room above.
QtObject {
    property var headlines: []

    function keepClear(item) {
        headlines = headlines.concat([item])
    }
    function release(item) {
        headlines = headlines.filter(each => each !== item)
    }
}
