// An icon by its key, drawn sharp at any size. `grey` shows it as unavailable.
import QtQuick

Image {
    property string key: ""
    property bool grey: false
    source: Theme.icon(key)
    sourceSize.width: width
    sourceSize.height: height
    fillMode: Image.PreserveAspectFit
    smooth: true
    opacity: grey ? 0.45 : 1
    visible: key !== ""
}
