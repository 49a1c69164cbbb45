import Lumex.Widgets

ToastPrefab { toastKind: "error"; simple: true }
