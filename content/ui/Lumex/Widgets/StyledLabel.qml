import QtQuick
import Lumex

// A label whose colour follows one of the theme's named text styles.
Label {
    property string textStyle: ""
    readonly property var styleNames: Object.keys(Theme.textStyles)
    color: Theme.textStyles[textStyle] !== undefined ? Theme.textStyles[textStyle] : Theme.ink
}
