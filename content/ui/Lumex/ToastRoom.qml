pragma Singleton
import QtQml

// What toasts keep clear of. A headline that stands near where toasts drop in, such as the loading screen's name, a
// reward's "Collected!" or a dialog's title, is held here while it exists, and a toast that would cover it drops in
// above it, or below it where there is no room above. A panel aside, such as a destination's card at the top left,
// moves a toast that would cover it to the room beside it, where the toast fits there.
QtObject {
    property var headlines: []
    property var asides: []

    function keepClear(item) {
        headlines = headlines.concat([item])
    }
    function release(item) {
        headlines = headlines.filter(each => each !== item)
        asides = asides.filter(each => each !== item)
    }
    function keepBeside(item) {
        asides = asides.concat([item])
    }
}
